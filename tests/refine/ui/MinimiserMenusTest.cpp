/*
 * Drives the refinement commands of the unit-cell window through its menu actions and checks what
 * they leave in the output pad and in the list of shown messages. The fixture enters the cell, the
 * wavelength and the reflections through the widgets and the data grid, so each test starts from
 * complete input, triggers an action and reads the report back. An answer to a message box is set
 * before the trigger that raises it, and the message list keeps growing within a test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "cell/ui/UnitCellWindow.h"
#include "refine/RefineFixture.h"
#include "refine/ui/RefineMenus.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::LineStartingWith;

// The unit-cell window of a main window, opened, with silicon in its data grid as 2θ at
// 1.540593 Å read 0.05° high, a cubic cell of 5.40 Å and a and the zero ticked.
struct MinimiserWindow : test::UnitCellWindowTest {
    void SetUp() override {
        test::UnitCellWindowTest::SetUp();
        cell->menuAction("mnuSetDataType(0)")->trigger();
        cell->cmbCellType()->setCurrentIndex(kCubic);
        // Qt does not emit activated for an index set by code, so the signal is sent by hand to
        // run what a user's choice would run; the wavelength list below needs the same.
        emit cell->cmbCellType()->activated(kCubic);
        cell->txtRefine(0)->setFocus();
        cell->txtRefine(0)->selectAll();
        test::Type(cell->txtRefine(0), "5.40");
        cell->chkRefine(0)->click();
        cell->chkRefine(7)->click();
        cell->cmbWave()->setCurrentIndex(24);
        emit cell->cmbWave()->activated(24);
        cell->txt()->setFocus();
        cell->txt()->selectAll();
        test::Type(cell->txt(), "1.540593");
        int row = 1;
        for (const auto& r : CellReflections("silicon")) {
            // The measured angle is the true one plus 0.05, so the zero error, real minus
            // measured, has to come out as -0.0500.
            const std::string texts[] = {NumberText(r.h), NumberText(r.k), NumberText(r.l),
                                         NumberText(r.twoTheta + 0.05), "1"};
            for (int c = 0; c < 5; ++c)
                form.grid.setCell(row, c + 1, texts[c]);
            ++row;
        }
    }
    // Ten characters take the value with its padding, as in "  5.4316  "; a shorter line gives a
    // shorter text and so a failed comparison, not an exception.
    std::string firstResult() const {
        return LineStartingWith(w.pad(), "Results with minimum  sq. deviation:", 1).substr(0, 10);
    }
    std::string zeroLine() const { return LineStartingWith(w.pad(), "zero error"); }
};

TEST_F(MinimiserWindow, NewtonRefinesTheWindowsCellAndExplainsTheWeightsOncePerWindow) {
    QAction* newton = cell->menuAction("mnuLeastSquares");
    ASSERT_TRUE(newton->isVisible() && newton->isEnabled());
    EXPECT_EQ(newton->text(), "overdetermined system, Newton");
    w.messages.answer(MsgAnswer::Ok);  // the weight notice
    newton->trigger();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(firstResult(), "  5.4316  ");
    EXPECT_EQ(zeroLine(), "zero error (2theta real - 2theta measured) = -0.0500");
    newton->trigger();
    EXPECT_EQ(w.messages.shown.size(), 1u) << "once";
    EXPECT_EQ(cell->txtRefine(0)->text(), "5.40") << "the result stays in the report";

    // Closed and opened again, the window explains the weights again.
    w.messages.answer(MsgAnswer::Ok);  // the close question
    cell->menuAction("mnuQuit")->trigger();
    ASSERT_FALSE(cell->isLoaded());
    open();
    w.messages.answer(MsgAnswer::Ok);
    // The action pointer fetched before the close is used again, so the test relies on the window
    // keeping its actions when it is closed.
    newton->trigger();
    // The notice, the close question and the notice again make three; the second run added none.
    EXPECT_EQ(w.messages.shown.size(), 3u);
}

TEST_F(MinimiserWindow, TheVariableMetricCommandIsBehindItsHiddenItem) {
    QAction* dfp = cell->menuAction("mnuDavidonFletcher");
    EXPECT_FALSE(dfp->isVisible()) << "the menu does not offer it";
    QLineEdit* cycles = cell->findChild<QLineEdit*>("txtDetails(1)");
    ASSERT_NE(cycles, nullptr);
    cycles->setFocus();
    cycles->selectAll();
    test::Type(cycles, "300");
    // Stops here unless the typed text has reached the form, so the run below is judged only with
    // this setting in place.
    ASSERT_EQ(form.txtDetails[1].text, "300");
    dfp->trigger();
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(firstResult(), "  5.4316  ") << w.pad();
    EXPECT_EQ(zeroLine(), "zero error (2theta real - 2theta measured) = -0.0500");
}

TEST_F(MinimiserWindow, TheGridSearchIsHiddenAndDisabledButComplete) {
    QAction* search = cell->menuAction("mnuSearchparam");
    EXPECT_FALSE(search->isVisible());
    EXPECT_FALSE(search->isEnabled());
    const std::string before = w.pad();
    search->trigger();
    EXPECT_EQ(w.pad(), before) << "a disabled item does nothing";

    // Shown and enabled, it asks once and searches with the hidden settings: 3 %, 3
    // refinements.
    search->setVisible(true);
    // Qt ignores trigger() on a disabled action, so showing the item would not be enough.
    search->setEnabled(true);
    w.messages.answer(MsgAnswer::Yes);
    search->trigger();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].title, "Linear search");
    EXPECT_EQ(LineStartingWith(w.pad(), "The step at the end of refinement was "),
              "The step at the end of refinement was 0.50000 percent");
    // No answer is set for this run, as the question must not come again.
    search->trigger();
    EXPECT_EQ(w.messages.shown.size(), 1u);
}

}  // namespace
}  // namespace orvel
