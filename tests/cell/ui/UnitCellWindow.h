// The unit-cell window of a main window over scripted ports, opened by "&UnitCell", for the
// window tests of the workbench and of the subsystems built on it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <memory>

#include "app/ui/Selvo3Main.h"
#include "cell/CellForm.h"
#include "cell/ui/FrmRefine.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"
#include "support/ui/Typing.h"

namespace orvel::test {

struct UnitCellWindowTest : ::testing::Test {
    ScriptedWorld w;
    TempFolder program;
    std::unique_ptr<Selvo3Main> main;
    FrmRefine* cell = nullptr;
    CellForm& form = w.ws.cell.frmRefine;

    void SetUp() override {
        w.ws.programFolder = program.path();
        main = std::make_unique<Selvo3Main>(w.ws);
        main->setQuitProgram([] {});
        main->show();
        cell = main->findChild<FrmRefine*>("frmRefine");
        ASSERT_NE(cell, nullptr);
        open();
    }
    void TearDown() override { main.reset(); }
    void open() { main->menuAction("mnuRefine")->trigger(); }
};

}  // namespace orvel::test
