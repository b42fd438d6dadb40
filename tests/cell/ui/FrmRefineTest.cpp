/*
 * Drives the unit-cell window through its real widgets and checks that window and form agree.
 * Clicks, keys and triggered menu actions go in at the Qt side; results are read from the widgets,
 * from the form's own fields and from the pad. A flag set directly on the form reaches the menus
 * through ShowControls. Answers for dialogues are queued before the action that asks, because the
 * action runs to its end inside the trigger call.
 */
#include "cell/ui/FrmRefine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "cell/ui/UnitCellWindow.h"
#include "platform/qt/GridView.h"

namespace orvel {
namespace {

using test::Click;
using test::Press;
using test::Type;

// The helpers take the form's grid coordinates, where row 0 and column 0 are headings. The Qt
// model counts data cells from 0, so cell (1, 4) is index (0, 3).
struct UnitCellWindow : test::UnitCellWindowTest {
    QString heading(int col) const {
        return cell->grid()->model()->headerData(col - 1, Qt::Horizontal).toString();
    }
    QString shown(int row, int col) const {
        return cell->grid()->model()->index(row - 1, col - 1).data().toString();
    }
    bool enabled(const char* item) const { return cell->menuAction(item)->isEnabled(); }
    // Used for the first opening and for a reopening alike, so it also shows that these values do
    // not survive from an earlier session. The ASSERT inside leaves only this helper; the calling
    // test goes on.
    void expectFreshWindow() {
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(cell->windowTitle(), "OrvelCell");
        EXPECT_EQ(cell->cmbCellType()->currentText(), "Triclinic");
        const char* boxes[] = {"5.0", "5.0", "5.0", "90.", "90.", "90."};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(cell->txtRefine(i)->text(), boxes[i]) << i;
            EXPECT_TRUE(cell->txtRefine(i)->isEnabled()) << i;
            EXPECT_TRUE(cell->chkRefine(i)->isEnabled()) << i;
            EXPECT_FALSE(cell->chkRefine(i)->isChecked()) << i;
        }
        EXPECT_EQ(cell->cmbWave()->count(), 25);
        EXPECT_EQ(cell->cmbWave()->currentText(), "Cu -K alpha 1");
        EXPECT_EQ(cell->txt()->text(), "1.540562");
        EXPECT_EQ(heading(4), "d /A");
        EXPECT_EQ(heading(5), "weigth");
        // The model leaves out the heading row and its sections count from 0, so the last of 19
        // rows is section 18 with the text 19.
        ASSERT_EQ(cell->grid()->model()->rowCount(), 19);
        EXPECT_EQ(cell->grid()->model()->headerData(18, Qt::Vertical).toString(), "19");
        EXPECT_EQ(shown(1, 4), "");
        EXPECT_FALSE(enabled("mnuCellDispEnergy"));
        EXPECT_TRUE(cell->menuAction("mnuSetDataType(2)")->isChecked());
        EXPECT_FALSE(enabled("mnuChangeDataToD"));
        EXPECT_TRUE(enabled("mnuQuit"));
    }
};

TEST_F(UnitCellWindow, UnitCellWritesItsLineAndOpensAFreshWindow) {
    // The expected line has 22 characters plus CR and LF, hence the 24; the pad may hold earlier
    // lines before it.
    EXPECT_EQ(w.pad().substr(w.pad().size() - 24), "Refine cell routine...\r\n");
    EXPECT_TRUE(cell->isLoaded());
    expectFreshWindow();
    EXPECT_FALSE(cell->menuAction("mnuCellDispEnBatch")->isVisible());
    EXPECT_FALSE(cell->menuAction("mnuDavidonFletcher")->isVisible());
    EXPECT_FALSE(cell->menuAction("mnuSearchparam")->isVisible());
    EXPECT_FALSE(enabled("mnuSearchparam"));
    EXPECT_FALSE(cell->menuAction("mnuAssignSeparator")->isVisible());
    EXPECT_TRUE(cell->menuAction("mnuOverlapShelx")->isVisible());
    EXPECT_EQ(cell->txtDetails(1)->text(), "10");
    EXPECT_FALSE(cell->txtDetails(0)->isVisibleTo(cell));

    // The main window can hide behind the graph window; this window stays.
    main->hide();
    EXPECT_TRUE(cell->isVisible());
}

TEST_F(UnitCellWindow, TheCrystalSystemListRunsItsRuleOnChoiceAndOnFocus) {
    cell->cmbCellType()->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test sends it by hand.
    emit cell->cmbCellType()->activated(4);
    EXPECT_FALSE(cell->txtRefine(1)->isEnabled());
    EXPECT_TRUE(cell->txtRefine(2)->isEnabled());
    EXPECT_EQ(cell->txtRefine(5)->text(), "120");
    cell->txtRefine(0)->setFocus();
    // With the old text selected, typing replaces 5.0 instead of adding to it. Box 1 follows box 0
    // in this system, while box 2 keeps its value.
    cell->txtRefine(0)->selectAll();
    Type(cell->txtRefine(0), "3.2");
    EXPECT_EQ(cell->txtRefine(1)->text(), "3.2");
    EXPECT_EQ(cell->txtRefine(2)->text(), "5.0");

    // Entering the list with Tab, leaving it unchanged, unticks the cell's flags.
    cell->chkRefine(0)->click();
    cell->chkRefine(7)->click();
    EXPECT_TRUE(form.chkRefine[0].value);
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(cell->cmbCellType(), &tab);
    EXPECT_FALSE(cell->chkRefine(0)->isChecked());
    EXPECT_FALSE(form.chkRefine[0].value);
    EXPECT_TRUE(cell->chkRefine(7)->isChecked()) << "the zero's flag stays";
}

TEST_F(UnitCellWindow, AKeyInTheWavelengthBoxChoosesTheLastRadiationEntry) {
    cell->cmbWave()->setCurrentIndex(17);
    emit cell->cmbWave()->activated(17);
    EXPECT_EQ(cell->txt()->text(), "0.7093");
    cell->txt()->setFocus();
    cell->txt()->selectAll();
    // The list has 25 entries, so the last is 24. The key moves the list there, and that move must
    // not overwrite what was typed.
    Type(cell->txt(), "2");
    EXPECT_EQ(cell->cmbWave()->currentIndex(), 24);
    EXPECT_EQ(cell->cmbWave()->currentText(), "other/2theta detector...");
    EXPECT_TRUE(enabled("mnuCellDispEnergy"));
    EXPECT_EQ(cell->txt()->text(), "2") << "the key reached the box";
    EXPECT_EQ(form.txt.text, "2");

    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(cell->cmbWave(), &focus);
    EXPECT_EQ(cell->txt()->text(), "2") << "the last entry keeps the typed value";
}

TEST_F(UnitCellWindow, TheGridTakesKeysAndTheRightButtonPopsTheDataMenu) {
    GridView* grid = cell->grid();
    Click(grid, 2, 4, Qt::LeftButton);
    // Minus, keypad 1, comma and 5 end up as -1.5: the grid takes the comma as a decimal point.
    Press(grid, Qt::Key_Minus);
    Press(grid, Qt::Key_1, Qt::KeypadModifier);
    Press(grid, Qt::Key_Comma);
    Press(grid, Qt::Key_5);
    EXPECT_EQ(shown(2, 4), "-1.5");
    Press(grid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.grid.Col(), 5);

    // The click is on row 5, column 2, while the cursor stays at row 2, column 5, where Enter had
    // moved it.
    Click(grid, 5, 2, Qt::RightButton);
    EXPECT_TRUE(cell->mnuEdit()->isVisible());
    cell->mnuEdit()->hide();
    EXPECT_EQ(form.grid.Row(), 2) << "the right button leaves the cursor";
    EXPECT_EQ(form.grid.Col(), 5);

    Click(grid, 19, 3, Qt::LeftButton);  // the last row
    EXPECT_EQ(grid->model()->rowCount(), 20);
    EXPECT_EQ(grid->model()->headerData(19, Qt::Vertical).toString(), "20");

    Click(cell->grid1(), 1, 1, Qt::RightButton);
    EXPECT_TRUE(cell->mnuEditStdGrid()->isVisible());
    cell->mnuEditStdGrid()->hide();
}

TEST_F(UnitCellWindow, CommandsOfTheMenusReachTheForm) {
    cell->menuAction("mnuSetDataType(3)")->trigger();
    EXPECT_EQ(heading(4), "E /keV");
    EXPECT_TRUE(cell->menuAction("mnuSetDataType(3)")->isChecked());
    EXPECT_FALSE(cell->menuAction("mnuSetDataType(2)")->isChecked());
    EXPECT_EQ(cell->cmbWave()->currentIndex(), 24);
    // The items follow the data type: with energy set, the one to d is enabled and the one to 2θ
    // is not.
    EXPECT_TRUE(enabled("mnuChangeDataToD"));
    EXPECT_FALSE(enabled("mnuChangeDataTo2theta"));

    w.input.answer("30");
    cell->menuAction("mnuSetDataRows")->trigger();
    EXPECT_EQ(cell->grid()->model()->rowCount(), 30);

    cell->menuAction("mnuErase")->trigger();
    EXPECT_EQ(cell->grid()->model()->rowCount(), 99);
    EXPECT_EQ(heading(4), "E /keV");
}

TEST_F(UnitCellWindow, ConversionsComputeHklAndTheSkipCountRunFromTheirItems) {
    form.grid.setCell(1, 4, "3.135");  // data type d, Cu K alpha 1
    cell->menuAction("mnuChangeDataTo2theta")->trigger();
    EXPECT_EQ(heading(4), "2 theta");
    // left(6) cuts and does not round: the value lies just below 28.447 and so begins with 28.446.
    EXPECT_EQ(shown(1, 4).left(6), "28.446");
    EXPECT_EQ(cell->grid()->model()->rowCount(), 21) << "two rows more";
    EXPECT_FALSE(enabled("mnuChangeDataTo2theta"));

    w.input.answer("2");
    cell->menuAction("mnuIgnore")->trigger();
    EXPECT_EQ(cell->menuAction("mnuIgnore")->text(), "&Ignore the first 2 lines");

    for (const char* a : {"60", "1", "1", "1"})  // triclinic: no Bravais question
        w.input.answer(a);
    cell->menuAction("mnuPutinGrid")->trigger();
    EXPECT_EQ(heading(4), "d /A");
    // Two rows are left over after the last plane, so the count minus 2 is that plane's row; its
    // weight is 1 and the row below is empty.
    const int planes = cell->grid()->model()->rowCount() - 2;
    EXPECT_GT(planes, 0);
    EXPECT_EQ(shown(planes, 5), "1");
    EXPECT_EQ(shown(planes + 1, 5), "");
}

TEST_F(UnitCellWindow, CloseIsRefusedWhileQuitIsDisabledAndReopenRestoresTheDefaults) {
    // Only the form's flag changes here; ShowControls carries it to the menu action. While it is
    // off, close() is refused without a question.
    form.menus.mnuQuitEnabled = false;  // as an indexing window does while it is open
    ShowControls(w.ws.cell);
    EXPECT_FALSE(enabled("mnuQuit"));
    EXPECT_FALSE(cell->close());
    EXPECT_TRUE(cell->isVisible());
    EXPECT_TRUE(w.messages.shown.empty()) << "nothing asked";

    form.menus.mnuQuitEnabled = true;
    ShowControls(w.ws.cell);
    cell->cmbCellType()->setCurrentIndex(0);
    emit cell->cmbCellType()->activated(0);
    Click(cell->grid(), 1, 4, Qt::LeftButton);
    // The typed 7 is what expectFreshWindow must no longer find in cell (1, 4) after the
    // reopening.
    Press(cell->grid(), Qt::Key_7);
    w.messages.answer(MsgAnswer::Cancel);
    cell->menuAction("mnuQuit")->trigger();
    EXPECT_TRUE(cell->isVisible());
    EXPECT_EQ(w.messages.shown.back().title, "Orvel v3.beta - UnitCell");

    w.messages.answer(MsgAnswer::Ok);
    cell->menuAction("mnuQuit")->trigger();
    EXPECT_FALSE(cell->isVisible());
    EXPECT_FALSE(cell->isLoaded());
    EXPECT_FALSE(w.ws.cell.loaded);

    // Quit unloads the window but keeps the object, so opening again finds the same one by name
    // and loads it with the defaults.
    open();
    EXPECT_EQ(main->findChild<FrmRefine*>("frmRefine"), cell) << "created once";
    expectFreshWindow();
}

}  // namespace
}  // namespace orvel
