/*
 * Exercises the least-squares commands of the unit-cell window, one on angles and one on energies,
 * from typed input to the printed report. The helpers enter a cubic cell and the silicon
 * reflections, while each test picks its own data type, because angles and energies need different
 * positions in the grid. The checks cover the refined cell, the messages shown and what a command
 * writes back to the window.
 */
#include "refine/ui/RefineMenus.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "cell/ui/UnitCellWindow.h"
#include "refine/RefineFixture.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::LineStartingWith;
using test::TypeInto;

// The unit-cell window of a main window, opened, with silicon in its data grid: 2θ at 1.540593 Å
// read 0.05° high, or energies at a detector angle of 10°.
struct RefinementWindow : test::UnitCellWindowTest {
    // The click toggles the box, so this expects the first parameter to be unticked; a second call
    // would untick it again.
    void chooseCubic(const QString& a) {
        cell->cmbCellType()->setCurrentIndex(kCubic);
        emit cell->cmbCellType()->activated(kCubic);
        TypeInto(cell->txtRefine(0), a);
        cell->chkRefine(0)->click();
    }
    void fillSilicon(bool energies) {
        int row = 1;
        for (const auto& r : CellReflections("silicon")) {
            // Only the angles get the shift; energies go in as they are, so their fit has no zero
            // error to find.
            const double position = energies ? r.energy : r.twoTheta + 0.05;
            const std::string texts[] = {NumberText(r.h), NumberText(r.k), NumberText(r.l),
                                         NumberText(position), "1"};
            for (int c = 0; c < 5; ++c)
                form.grid.setCell(row, c + 1, texts[c]);
            ++row;
        }
    }
    std::string firstResult() const {
        return LineStartingWith(w.pad(), "Results :", 1).substr(0, 9);
    }
};

TEST_F(RefinementWindow, LeastSquaresRefinesTheWindowsCellAndExplainsTheWeightsOncePerWindow) {
    cell->menuAction("mnuSetDataType(0)")->trigger();
    chooseCubic("5.40");
    cell->chkRefine(7)->click();  // the zero
    cell->cmbWave()->setCurrentIndex(24);
    emit cell->cmbWave()->activated(24);
    TypeInto(cell->txt(), "1.540593");
    fillSilicon(false);

    w.messages.answer(MsgAnswer::Ok);  // the weight notice
    cell->menuAction("mnuCELLLSTSQ")->trigger();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(firstResult(), "  5.43159");
    // The label "zero error (2theta real - 2theta measured) = " is 45 characters long, so the
    // number starts at index 45; substr throws if the line is shorter than that.
    EXPECT_EQ(LineStartingWith(w.pad(), "zero error").substr(45, 7), "-0.0500");
    EXPECT_EQ(cell->txtRefine(0)->text(), "5.40") << "the result stays in the report";

    cell->menuAction("mnuCELLLSTSQ")->trigger();
    EXPECT_EQ(w.messages.shown.size(), 1u) << "once";

    // Closed and opened again, the window explains the weights again.
    w.messages.answer(MsgAnswer::Ok);  // the close question
    cell->menuAction("mnuQuit")->trigger();
    ASSERT_FALSE(cell->isLoaded());
    main->menuAction("mnuRefine")->trigger();
    w.messages.answer(MsgAnswer::Ok);
    cell->menuAction("mnuCELLLSTSQ")->trigger();
    EXPECT_EQ(w.messages.shown.size(), 3u);
    // The count alone would also accept some other message, so the text shows that the last one is
    // the weight notice.
    EXPECT_EQ(w.messages.shown.back().text.substr(0, 40),
              "The Weight column must contain positive ");
}

TEST_F(RefinementWindow, TheCalibrationsRewrittenDegreeShowsInItsBox) {
    cell->menuAction("mnuSetDataType(0)")->trigger();
    chooseCubic("5.40");
    fillSilicon(false);
    // Marks the notice as already given, so the run needs no answer.
    form.lsqWeightNoticeShown = true;
    // Three pairs are just enough to fix a polynomial of degree 2, which has three coefficients.
    const char* pairs[][2] = {{"20", "20.1"}, {"30", "30.3"}, {"40", "40.2"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            form.grid1.setCell(r + 1, c, pairs[r][c]);
    cell->chkRef()->click();
    TypeInto(cell->txtPolynom(), "-2");

    cell->menuAction("mnuCELLLSTSQ")->trigger();
    // The command turns -2 into 2, and the change must reach the widget as well as the form's
    // copy.
    EXPECT_EQ(cell->txtPolynom()->text(), "2");
    EXPECT_EQ(form.txtPolynom.text, "2");
}

TEST_F(RefinementWindow, EnergyDispersiveLeastSquaresClearsTheZeroAndWavelengthBoxes) {
    EXPECT_FALSE(cell->menuAction("mnuCellDispEnergy")->isEnabled());
    cell->menuAction("mnuSetDataType(3)")->trigger();  // selects the detector entry
    // A disabled action would ignore the trigger below, so the test stops here if the data type
    // did not enable it.
    ASSERT_TRUE(cell->menuAction("mnuCellDispEnergy")->isEnabled());
    // For this data type the box takes the detector angle in degrees, not a wavelength as in the
    // first test.
    TypeInto(cell->txt(), "10");
    chooseCubic("5.40");
    // Ticked first, so that finding it unticked afterwards is the command's doing; the tick of the
    // cell parameter has to survive.
    cell->chkRefine(7)->click();
    fillSilicon(true);

    cell->menuAction("mnuCellDispEnergy")->trigger();
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(firstResult(), "  5.43159");
    EXPECT_FALSE(cell->chkRefine(7)->isChecked());
    EXPECT_FALSE(cell->chkRefine(6)->isChecked());
    EXPECT_TRUE(cell->chkRefine(0)->isChecked());
}

}  // namespace
}  // namespace orvel
