#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <memory>

#include "app/ui/Selvo3Main.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::ScriptedWorld;
using test::TempFolder;

// The Tools items run their commands: each one's file appears where the command writes it.
TEST(FileToolsMenus, ToolsItemsRunTheirCommands) {
    ScriptedWorld w;
    TempFolder dir;
    w.ws.programFolder = dir.path();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        Selvo3Main main(w.ws);
        auto trigger = [&](const char* name) {
            QAction* a = main.menuAction(name);
            ASSERT_NE(a, nullptr) << name;
            a->trigger();
        };

        dir.write("in.txt", "a\tb\n");
        w.files.choose(dir.file("in.txt"));
        w.files.choose(dir.file("clean.txt"));
        trigger("mnuRemovechars");
        EXPECT_EQ(dir.read("clean.txt"), "a b\r\n");

        dir.write("list.rfl", "1 2 3 0 0 0 0 10 1 0 0\r\n");
        w.files.choose(dir.file("list.rfl"));
        w.files.choose(dir.file("out.hkl"));
        w.input.answer("1");
        trigger("mnu_reflist");
        EXPECT_EQ(dir.read("out.hkl"), "   1   2   3     10.      1.   1\r\n");

        w.messages.answer(MsgAnswer::Ok);
        w.files.choose(dir.file("in.txt"));
        trigger("mnuHstdmpold");
        EXPECT_TRUE(dir.exists("_hstdmp.dat"));
    }
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace orvel
