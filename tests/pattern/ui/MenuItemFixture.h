// The main window over scripted ports, with a program folder for the files, for tests that run
// the format commands through their menu items.
#pragma once

#include <gtest/gtest.h>

#include <QAction>

#include <string>

#include "app/ui/Selvo3Main.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel::test {

struct MenuItemFixture : ::testing::Test {
    ScriptedWorld w;
    TempFolder program;
    Selvo3Main main{[this]() -> Workspace& {
        w.ws.programFolder = program.path();
        return w.ws;
    }()};
    PatternStore& s = w.ws.pattern.store;

    // The menu item of that name (a failure when the window has none).
    QAction* item(const char* name) {
        QAction* a = main.menuAction(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Triggers the item with the file dialog answering program/file.
    void run(const char* item, const std::string& file) {
        QAction* a = main.menuAction(item);
        ASSERT_NE(a, nullptr) << item;
        w.files.choose(program.file(file));
        a->trigger();
    }
};

}  // namespace orvel::test
