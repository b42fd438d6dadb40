// The main window over scripted ports, with a program folder for its files, and the graph and
// unit-cell windows it builds, for the window tests that go through the menus.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/ui/Selvo3Main.h"
#include "cell/ui/FrmRefine.h"
#include "graph/ui/FrmGraph.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel::test {

struct ProgramWindowsTest : ::testing::Test {
    ScriptedWorld w;
    TempFolder program;
    std::unique_ptr<Selvo3Main> main;
    FrmGraph* graph = nullptr;
    FrmRefine* cell = nullptr;

    void SetUp() override {
        w.ws.programFolder = program.path();
        main = std::make_unique<Selvo3Main>(w.ws);
        main->setQuitProgram([] {});
        main->show();
        graph = &main->frmGraph();
        cell = main->findChild<FrmRefine*>("frmRefine");
        ASSERT_NE(cell, nullptr);
    }
    void TearDown() override { main.reset(); }
};

}  // namespace orvel::test
