// The unit-cell window of a main window over scripted ports, opened by "&UnitCell", for the
// window tests of the workbench and of the subsystems built on it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>

#include "cell/CellForm.h"
#include "support/ui/ProgramWindows.h"
#include "support/ui/Typing.h"

namespace orvel::test {

struct UnitCellWindowTest : ProgramWindowsTest {
    CellForm& form = w.ws.cell.frmRefine;

    void SetUp() override {
        ProgramWindowsTest::SetUp();
        if (HasFatalFailure()) return;
        open();
    }
    void open() { main->menuAction("mnuRefine")->trigger(); }
};

}  // namespace orvel::test
