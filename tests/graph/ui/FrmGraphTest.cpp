/*
 * Drives the graph window through a real main window, with one ScriptedWorld holding the workspace
 * that the windows, the form and the checks share. A test fills the pattern store, opens the graph
 * through the main window's menu, triggers actions by object name and then checks both the widgets
 * and the workspace. Answers to message boxes and input prompts are queued before the command that
 * asks for them. Curve rows and point numbers count from 1.
 */
#include "graph/ui/FrmGraph.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/ui/Selvo3Main.h"
#include "base/Grid.h"
#include "cell/ui/FrmRefine.h"
#include "graph/GraphMenus.h"
#include "support/ScriptedPorts.h"
#include "support/StepPattern.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::FillStepPattern;
using test::ScriptedWorld;

struct GraphWindowUi : ::testing::Test {
    ScriptedWorld w;
    test::TempFolder program;
    // Declared after the workspace and the folder, so it is destroyed before them even without the
    // reset in TearDown.
    std::unique_ptr<Selvo3Main> main;
    // Not owned: it points into main and dangles once main is reset.
    FrmGraph* graph = nullptr;

    void SetUp() override {
        // Set before the main window is built, so that its constructor already finds the folder.
        w.ws.programFolder = program.path();
        main = std::make_unique<Selvo3Main>(w.ws);
        main->show();
        graph = &main->frmGraph();
    }
    void TearDown() override { main.reset(); }
    void open(int points) {
        // The store is refilled before the trigger because opening loads the curves from it; a
        // second call after a close therefore shows the new count.
        FillStepPattern(w.ws.pattern.store, points);
        main->menuAction("mnuGraphic")->trigger();
    }
    QAction* item(const char* name) {
        QAction* a = graph->menuAction(name);
        // An ASSERT needs a function returning void, so a missing action is only reported here and
        // null is still returned. The menu table loop asserts again before it uses the pointer.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

TEST_F(GraphWindowUi, GraphicOpensTheLargestPatternAndTheCloseShowsTheMainWindowAgain) {
    open(32700);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(graph->isLoaded());
    EXPECT_FALSE(main->isVisible()) << "the main window is hidden while the graph is open";
    EXPECT_EQ(graph->windowTitle(), "Graph");
    ASSERT_EQ(graph->chart().graphCount(), 1);
    EXPECT_EQ(graph->chart().graph(0)->dataCount(), 32700);
    EXPECT_EQ(graph->chart().xAxis->label(), "2 theta /deg.");
    EXPECT_EQ(graph->chart().graph(0)->name(), "raw data");

    EXPECT_TRUE(graph->close());
    EXPECT_TRUE(w.messages.shown.empty()) << "raw data without corrections: no question";
    EXPECT_FALSE(graph->isVisible());
    EXPECT_FALSE(graph->isLoaded());
    EXPECT_TRUE(main->isVisible());

    open(100);  // opened again: loaded anew from the store
    EXPECT_EQ(graph->chart().graph(0)->dataCount(), 100);
    item("mnuGraphClose")->trigger();
    EXPECT_FALSE(graph->isVisible());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(GraphWindowUi, TheCloseBoxAsksTheWriteBackQuestionOnce) {
    open(50);
    GraphCurves& curves = w.ws.graph.curves;
    // Stands in for a smoothing run: the flag and row 2 are set by hand, then finishTreatment lets
    // the window pick them up, and the chart goes from one graph to three.
    curves.smoothedReady = true;
    for (int i = 1; i <= 50; ++i)
        curves.y(2, i) = 7.0f;
    graph->form().finishTreatment(1);
    EXPECT_EQ(graph->chart().graphCount(), 3);
    EXPECT_TRUE(item("workingSubset(1)")->isChecked());
    EXPECT_FALSE(item("mnuApplyZero")->isEnabled());
    w.messages.answer(MsgAnswer::Yes);
    EXPECT_TRUE(graph->close());
    EXPECT_EQ(w.messages.shown.size(), 1u);
    // The Yes copies row 2 over the raw counts; 7.0 is exact in both float and double, so plain
    // equality holds.
    EXPECT_EQ(w.ws.pattern.store.yData[50], 7.0);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(GraphWindowUi, TheMenuBarFollowsTheMenuTableAndTheFormsStates) {
    open(20);
    QStringList top;
    for (QAction* a : graph->menuBar()->actions())
        top << a->objectName() + (a->isVisible() ? "" : " (hidden)");
    EXPECT_EQ(top, (QStringList{"mnuGraphFile", "mnuGraphData", "mnuGraphActiveSubset",
                                "mnuGraphDetails (hidden)", "mnuSetPoint (hidden)",
                                "mnuSelectDone (hidden)"}));
    for (const GraphMenuItem& m : GraphMenuTable()) {
        // Separators are not looked up by name; the one in the peaks menu is checked by its
        // position below.
        if (m.flags & menu::kSeparator) continue;
        QAction* a = item(m.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(m.caption)) << m.name;
        EXPECT_EQ(a->isVisible(), !(m.flags & menu::kHidden)) << m.name;
        if (a->isVisible()) {  // a hidden action also reads as disabled
            EXPECT_EQ(a->isEnabled(), !(m.flags & menu::kDisabled)) << m.name;
        }
    }
    const QList<QAction*> show = graph->findChild<QMenu*>("mnuMainPeaks")->actions();
    ASSERT_EQ(show.size(), 4);
    EXPECT_TRUE(show[2]->isSeparator()) << "after \"add peak number\"";

    item("mnuShowPeaks")->trigger();
    EXPECT_FALSE(item("mnuShowPeaks")->isChecked());
    // Peaks have just been switched off, so this trigger must leave the entry unticked.
    item("mnuShowPeakNumbers")->trigger();
    EXPECT_FALSE(item("mnuShowPeakNumbers")->isChecked()) << "only while peaks are shown";
    // Marks the notice as already shown, so the command needs no queued answer.
    w.ws.noticesShown.insert("mnuInsertPeak");
    item("mnuInsertPeak")->trigger();
    EXPECT_TRUE(item("mnuInsertPeak")->isChecked());
    EXPECT_TRUE(graph->form().checked("mnuInsertPeak"));

    // The opposite direction: a change made on the form must reach the action, caption and
    // visibility alike.
    graph->form().setCaption("mnuSetPoint", "Set point: 2 <ALT+S>");
    graph->form().setVisible("mnuSetPoint", true);
    EXPECT_EQ(item("mnuSetPoint")->text(), "Set point: 2 <ALT+S>");
    EXPECT_TRUE(item("mnuSetPoint")->isVisible());
}

TEST_F(GraphWindowUi, SimulatedPeaksShowTheUnitCellWindow) {
    open(20);
    item("mnuSimulatePeaks")->trigger();
    EXPECT_TRUE(item("mnuSimulatePeaks")->isChecked());
    FrmRefine* cell = main->findChild<FrmRefine*>("frmRefine");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_TRUE(graph->isVisible());
}

TEST_F(GraphWindowUi, PeaksGoToTheUnitCellWindowAndComeBackAsLabelledMarkers) {
    open(100);
    GraphCurves& curves = w.ws.graph.curves;
    curves.peakCount = 3;
    const float peaks[][2] = {{10.5f, 900}, {11.0f, 300}, {11.5f, 50}};
    // Peak positions go to row 2 of x and heights to row 9 of y, from 1, while the array counts
    // from 0.
    for (int i = 1; i <= 3; ++i) {
        curves.x(2, i) = peaks[i - 1][0];
        curves.y(9, i) = peaks[i - 1][1];
    }
    curves.peaksReady = true;
    item("mnuExportUnitCell")->trigger();
    FrmRefine* cell = main->findChild<FrmRefine*>("frmRefine");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isVisible());
    Grid& grid = w.ws.cell.frmRefine.grid;
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.cell(1, 4), "10.500");

    // Grid row 2 is the second peak, at 11.0 with height 300. Its three columns of "1" are joined
    // into the label "111" that the marker at that position carries below.
    for (int c = 1; c <= 3; ++c)
        grid.setCell(2, c, "1");
    item("mnuSimulatePeaks")->trigger();
    cell->menuAction("mnuExportDataToGraphic")->trigger();
    EXPECT_EQ(w.ws.graph.simulated.count, 3);
    const auto& markers = graph->chart().markers();
    ASSERT_EQ(markers.size(), 6u);
    EXPECT_EQ(markers.at(5).text, "111");
    EXPECT_EQ(markers.at(5).x, 11.0f);
    EXPECT_EQ(markers.at(5).y, 300.0f);
    EXPECT_TRUE(graph->isVisible());
}

// The manual background's nested wait runs the window's own event loop: the user's "Set point"
// and "Done" arrive as events, and so does a click on the close box.
TEST_F(GraphWindowUi, PointsArePickedOnTheChartInsideTheNestedWait) {
    open(100);
    QtChart& chart = graph->chart();
    auto pickPoint = [&](int i) {
        const double x = w.ws.graph.curves.x(1, i), y = w.ws.graph.curves.y(1, i);
        // The curve point is turned into pixels because the command takes the cursor's place on
        // the chart, as it would for a user.
        chart.moveCursorTo(QPointF(chart.xAxis->coordToPixel(x), chart.yAxis->coordToPixel(y)));
        item("mnuSetPoint")->trigger();
    };
    // Queued before the trigger below, which does not return until the picking ends; the timer
    // fires inside that nested wait. The captured locals stay alive because the test is still
    // blocked in the trigger.
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(item("mnuGraphData")->isEnabled());
        EXPECT_TRUE(item("mnuSelectDone")->isVisible());
        pickPoint(10);
        // A further turn of the event loop lets the wait handle point 10 first; only then does the
        // caption ask for point 2.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(item("mnuSetPoint")->text(), "&Set point: 2 <ALT+S>");
            pickPoint(90);
            QTimer::singleShot(0, [&] { item("mnuSelectDone")->trigger(); });
        });
    });
    w.input.answer("1");
    item("mnuBackgroundManual")->trigger();
    EXPECT_TRUE(w.ws.graph.curves.backgroundReady);
    EXPECT_TRUE(item("workingSubset(2)")->isChecked());
    EXPECT_FALSE(item("mnuSelectDone")->isVisible());
    EXPECT_TRUE(item("mnuGraphData")->isEnabled());
    EXPECT_EQ(chart.graphCount(), 3);

    // No point is picked this time. The close is refused while the command is still on the stack,
    // but it ends the wait, and the window closes once the command has returned.
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(graph->close()) << "held while points are picked";
        EXPECT_TRUE(graph->isVisible());
    });
    w.input.answer("2");
    // For the write-back question of that delayed close, which comes up because the first run left
    // a background ready.
    w.messages.answer(MsgAnswer::No);
    item("mnuBackgroundManual")->trigger();
    EXPECT_FALSE(graph->isVisible()) << "the close followed the end of the command";
    EXPECT_TRUE(main->isVisible());
    // One message over both runs, so the picking itself asked nothing; the size is asserted before
    // the first entry is read.
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Replace raw data with: Background stripped ?");
}

}  // namespace
}  // namespace orvel
