/*
 * Runs GraphForm through its whole life: loading a pattern, refreshing the chart, running menu
 * commands and writing results back when the window closes. Data goes from the store (double
 * precision, points counted from 1) into the curve table in single precision, and from there to a
 * chart that records what it receives. In that table column 1 is the raw curve, 2 and 3 come from
 * smoothing, 4 and 5 from the background, 6 and 7 from the Ka2 stripping, and flags choose which
 * are shown. Prompts and messages take queued answers, so a test queues them before the step that
 * asks. Closing is queryUnload first, then Form_Unload, which may ask before it writes.
 */
#include "graph/GraphForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graph/GraphCurves.h"
#include "graph/GraphMenus.h"
#include "support/RecordingChart.h"
#include "support/ScriptedPorts.h"
#include "support/StepPattern.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::RecordingChart;
using test::ScriptedWorld;

using test::FillStepPattern;

// The form is built on the same pattern, graph and chart objects the tests inspect, so store and
// curves are aliases and not copies. Members are initialised in declaration order, which is why
// the world and the chart stand before the form.
struct GraphWindow : ::testing::Test {
    ScriptedWorld w;
    RecordingChart chart;
    GraphForm form{w.ws, w.ws.pattern, w.ws.graph, chart};
    PatternStore& store = w.ws.pattern.store;
    GraphCurves& curves = w.ws.graph.curves;
    bool mainVisible = true;
    int closes = 0, unitCellShown = 0;

    // The window hooks write into the chart's own call log, so a test can check the order of
    // window events and chart calls in one list. Closing and the unit-cell window are only
    // counted.
    void SetUp() override {
        form.hooks.showWindow = [this] { chart.calls.push_back("show window"); };
        form.hooks.setMainWindowVisible = [this](bool on) {
            mainVisible = on;
            chart.calls.push_back(on ? "main shown" : "main hidden");
        };
        form.hooks.closeWindow = [this] { ++closes; };
        form.hooks.showUnitCellWindow = [this] { ++unitCellShown; };
    }
    // The log is emptied after the load, so the calls a test sees come from its own steps.
    // Markers, labels and curves recorded by the chart are left as the load set them.
    void load(int n) {
        FillStepPattern(store, n);
        form.Form_Load();
        chart.calls.clear();
    }
    // Treated columns with recognisable values: column c of point i holds c·1000 + i.
    void treat(bool smoothed, bool background, bool ka2) {
        // Columns 2 to 7 are filled whatever the flags say, so a column shown by mistake can be
        // told by its values: point 1 of column 4 is 4001.
        for (int c = 2; c <= 7; ++c)
            for (int i = 1; i <= curves.n; ++i)
                curves.y(c, i) = static_cast<float>(c * 1000 + i);
        curves.smoothedReady = smoothed;
        curves.backgroundReady = background;
        curves.ka2Ready = ka2;
    }
    // Peaks share the curve table: positions go to X column 2 and heights to Y column 9, both
    // counted from 1. The ready flag is separate from the count, because a list can hold peaks
    // that are not to be drawn.
    void peaks(std::vector<std::pair<float, float>> list, bool ready = true) {
        curves.peakCount = static_cast<std::int16_t>(list.size());
        for (std::size_t k = 0; k < list.size(); ++k) {
            curves.x(2, static_cast<long long>(k + 1)) = list[k].first;
            curves.y(9, static_cast<long long>(k + 1)) = list[k].second;
        }
        curves.peaksReady = ready;
    }
};

TEST_F(GraphWindow, LoadSetsUpTheChartAndHandsOverTheRawCurve) {
    FillStepPattern(store, 3);
    // One third has no exact binary form, so its single and double precision values differ and the
    // narrowing on the way to the chart can be seen.
    store.yData[2] = 1.0 / 3.0;
    form.Form_Load();
    // The order matters as well as the content: Y goes over before X, and the main window is
    // hidden last, after the redraw, so a load that fails on the way leaves the user a visible
    // window.
    const std::vector<std::string> expected = {"font 1.000000",
                                               "legend font 0.900000",
                                               "subsets 1",
                                               "points 3",
                                               "cursor none",
                                               "caption 0 2 theta /deg.",
                                               "caption 1 counts /a.u.",
                                               "label 0 raw data",
                                               "label 1 smooth data",
                                               "label 2 raw-smooth",
                                               "label 3 backgr. stripped",
                                               "label 4 background",
                                               "label 5 Ka2 stripped",
                                               "label 6 Ka2 contribution",
                                               "label 7 peaks",
                                               "label 8 derivative",
                                               "color 0 0,128,0",
                                               "color 1 255,0,0",
                                               "color 2 192,192,192",
                                               "color 3 0,0,128",
                                               "color 4 0,0,0",
                                               "color 5 0,0,255",
                                               "color 6 128,0,128",
                                               "active 0",
                                               "clear markers",
                                               "show window",
                                               "y 3",
                                               "x 3",
                                               "redraw",
                                               "main hidden"};
    EXPECT_EQ(chart.calls, expected);
    EXPECT_EQ(chart.curveY(0), (std::vector<float>{101, 1.0f / 3.0f, 103}));
    EXPECT_EQ(chart.curveX(0), (std::vector<float>{10.0f, 10.02f, 10.04f}));
    EXPECT_EQ(curves.n, 3);
    EXPECT_FLOAT_EQ(curves.y(1, 2), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(curves.x(1, 3), 10.04f);
    EXPECT_FALSE(mainVisible);
    EXPECT_TRUE(form.checked(kWorkingSubset[0]));
    EXPECT_FALSE(form.item(kWorkingSubset[1]).enabled);
    EXPECT_FALSE(form.item("mnuGraphExportPeaks").enabled);
    EXPECT_TRUE(form.checked("mnuShowPeaks"));
    EXPECT_FALSE(form.item("mnuSetPoint").visible);
}

TEST_F(GraphWindow, ALoadWithoutOneXPerPointStopsAtTheXCopyAndLeavesTheMainWindowShown) {
    FillStepPattern(store, 4);
    // With element 0 unused, two elements hold an X for point 1 only, while the store still claims
    // 4 points. The Y copy has enough values and succeeds; the X copy runs out.
    store.xData.assign(2, 0.0);  // the unit-cell window's path: no check before the load
    store.hasFullX = false;
    form.Form_Load();
    // The failure is written to the pad and not shown in a message box, so no answer is queued
    // here.
    EXPECT_EQ(w.pad(), "An error has occured.\r\n");
    EXPECT_EQ(chart.curveY(0).size(), 4u) << "the Y data went over before the failure";
    EXPECT_TRUE(chart.x.empty());
    // Hiding the main window is the last step of a load, and this one never gets there.
    EXPECT_TRUE(mainVisible);
}

TEST_F(GraphWindow, MorePointsThanTheGraphShowsAreCutOnceWithOneMessage) {
    FillStepPattern(store, 40000);
    w.messages.answer(MsgAnswer::Ok);
    form.Form_Load();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, kGraphTruncatedMessage);
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
    // The cut is made in the store itself, not just in the graph: 40000 points become 32700, and
    // closing the window does not bring the others back.
    EXPECT_EQ(store.nrPoints, 32700);
    EXPECT_DOUBLE_EQ(store.endX, store.xData[32700]) << "the range ends at the last point kept";
    EXPECT_EQ(store.xData.size(), 40001u) << "the arrays keep their length";
    EXPECT_EQ(chart.points, 32700);
    EXPECT_EQ(chart.curveY(0).size(), 32700u);
    ASSERT_TRUE(form.queryUnload());
    form.Form_Unload();
    EXPECT_EQ(store.nrPoints, 32700);

    // Exactly 32700 points is the largest pattern taken whole, so the message count stays at the 1
    // left by the first load.
    FillStepPattern(store, 32700);
    form.Form_Load();
    EXPECT_EQ(w.messages.shown.size(), 1u) << "32700 points show no message";
    EXPECT_EQ(chart.curveX(0).size(), 32700u);
}

// The flags choose the curves shown; colours belong to positions, the raw X serves every curve.
TEST_F(GraphWindow, RefreshShowsTheCurvesTheTreatmentFlagsChoose) {
    struct Case {
        bool smoothed, background, ka2;
        std::vector<int> columns;
    };
    // These are the eight combinations of the three flags. A set flag adds a pair of columns, and
    // pairs keep their column order: smoothing and Ka2 together give 1, 2, 3, 6, 7, with no gap
    // left for the background.
    const Case cases[] = {
        {false, false, false, {1}},           {true, false, false, {1, 2, 3}},
        {false, true, false, {1, 4, 5}},      {false, false, true, {1, 6, 7}},
        {true, true, false, {1, 2, 3, 4, 5}}, {true, false, true, {1, 2, 3, 6, 7}},
        {false, true, true, {1, 4, 5, 6, 7}}, {true, true, true, {1, 2, 3, 4, 5, 6, 7}},
    };
    // Indexed by column, not by position on the chart. Columns 0 and 1 stay empty because the raw
    // curve's label is checked apart.
    const char* labels[] = {"",
                            "",
                            "smoothed data",
                            "removed by smoothing",
                            "Background stripped data",
                            "Background contribution",
                            "Ka2 stripped data",
                            "Ka2 contribution"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smoothed << c.background << c.ka2);
        // A fresh load for every case is needed because the correction items, once disabled by a
        // refresh with several curves, are enabled again only by a load.
        load(4);
        treat(c.smoothed, c.background, c.ka2);
        form.mnuGraphRefresh_Click();
        const int n = static_cast<int>(c.columns.size());
        ASSERT_EQ(chart.subsets, n);
        EXPECT_EQ(chart.labels[0], "raw data");
        for (int s = 0; s < n; ++s) {
            const int column = c.columns[static_cast<std::size_t>(s)];
            // The first value alone identifies the column: 101 for the raw curve, otherwise the
            // column times 1000 plus 1, such as 6001 for column 6.
            const float first = column == 1 ? 101.0f : static_cast<float>(column * 1000 + 1);
            EXPECT_EQ(chart.curveY(s).front(), first) << s;
            EXPECT_EQ(chart.curveX(s), chart.curveX(0)) << s;
            if (s > 0) {
                EXPECT_EQ(chart.labels[s], labels[column]) << s;
            }
        }
        EXPECT_EQ(chart.colors[3], (ChartRgb{0, 0, 128}));
        EXPECT_EQ(chart.colors[6], (ChartRgb{128, 0, 128}));
        for (const char* item :
             {"mnuDataApplyIntensityCorrection", "mnuAddtoIntensity", "mnuApplyZero"})
            EXPECT_EQ(form.item(item).enabled, n == 1) << item;
        EXPECT_EQ(chart.calls.back(), "redraw");
        EXPECT_FALSE(w.busy.busy());
    }
}

TEST_F(GraphWindow, CorrectionsStayDisabledOnceMoreThanOneCurveWasShownUntilTheNextLoad) {
    load(4);
    form.mnuGraphRefresh_Click();
    EXPECT_TRUE(form.item("mnuApplyZero").enabled);
    treat(true, false, false);
    form.mnuGraphRefresh_Click();
    EXPECT_FALSE(form.item("mnuApplyZero").enabled);
    // Only the raw curve is shown after this refresh, the same picture as after the first one, yet
    // the item stays disabled: a refresh can switch the corrections off but not on.
    curves.smoothedReady = false;
    form.mnuGraphRefresh_Click();
    EXPECT_FALSE(form.item("mnuApplyZero").enabled) << "nothing enables them while open";
    load(4);
    EXPECT_TRUE(form.item("mnuApplyZero").enabled);
}

// A failed Y or X transfer costs one message each and does not end the refresh, which still
// reaches its redraw. The two failures are switched on one at a time so that each message can be
// tied to its cause.
TEST_F(GraphWindow, AFailedTransferIsReportedAndTheRefreshGoesOn) {
    load(4);
    chart.failY = true;
    w.messages.answer(MsgAnswer::Ok);
    form.mnuGraphRefresh_Click();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, kYTransferFailed);
    EXPECT_EQ(chart.calls.back(), "redraw");
    chart.failY = false;
    chart.failX = true;
    w.messages.answer(MsgAnswer::Ok);
    form.mnuGraphRefresh_Click();
    EXPECT_EQ(w.messages.shown.back().text, kXTransferFailed);
}

TEST_F(GraphWindow, PeakMarkersAreShownOrParkedAndSimulatedPeaksFollowThem) {
    load(4);
    // Most of these values have an exact binary form, which lets the marker positions, held in a
    // wider type, be compared with plain literals such as 31.25.
    peaks({{20.5f, 1000}, {31.25f, 250.5f}, {44.125f, 12.25f}});
    SimulatedPeaks& table = w.ws.graph.simulated;
    // The table counts from 1. Its markers come after those of the peaks, so with three peaks
    // entries 1 and 2 become markers 4 and 5.
    table.entries[1] = {1, -1, 0, 28.4f, 500};
    table.entries[2] = {2, 0, 0, 33.0f, 80};
    table.count = 2;
    table.ready = true;

    form.mnuGraphRefresh_Click();  // peaks shown, simulated peaks not chosen
    ASSERT_EQ(chart.markers.size(), 5u);
    EXPECT_EQ(chart.markers[2].x, 31.25);
    EXPECT_EQ(chart.markers[2].y, 250.5);
    EXPECT_EQ(chart.markers[2].text, "");
    EXPECT_EQ(chart.markers[2].symbol, MarkerSymbol::Pointer);
    EXPECT_EQ(chart.markers[2].color, (ChartRgb{255, 0, 0}));
    // Simulated peaks that are not chosen still get their markers, moved to the parking position.
    // The numbering of the markers therefore does not depend on which kinds are switched on.
    EXPECT_EQ(chart.markers[4].x, kParkedMarker);
    EXPECT_EQ(chart.markers[4].y, kParkedMarker);
    EXPECT_EQ(chart.markers[4].symbol, MarkerSymbol::Cross);
    EXPECT_EQ(chart.markers[4].color, (ChartRgb{255, 0, 0}));

    form.mnuShowPeakNumbers_Click();
    EXPECT_EQ(chart.markers[1].text, "1");
    EXPECT_EQ(chart.markers[3].text, "3");

    form.mnuSimulatePeaks_Click();
    EXPECT_EQ(unitCellShown, 1);
    // The three indices are written one after the other without separators, so 1, -1, 0 reads
    // "1-10".
    EXPECT_EQ(chart.markers[4].text, "1-10");
    EXPECT_EQ(chart.markers[5].text, "200");
    EXPECT_EQ(chart.markers[4].x, 28.4f);
    EXPECT_EQ(chart.markers[4].y, 500);
    EXPECT_EQ(chart.markers[5].color, (ChartRgb{0, 0, 255}));

    // Hiding the peaks parks markers 1 to 3 instead of removing them, so the simulated peaks keep
    // numbers 4 and 5. The number item is unchecked at the same time, which is why showing the
    // peaks again brings back bare markers.
    form.mnuShowPeaks_Click();  // unchecked: peaks parked, numbers cleared
    EXPECT_FALSE(form.checked("mnuShowPeakNumbers"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(chart.markers[i].x, kParkedMarker) << i;
        EXPECT_EQ(chart.markers[i].text, "") << i;
    }
    EXPECT_EQ(chart.markers[5].text, "200");
    // The redraw count is taken before the click to show that the command returns without drawing,
    // not merely that the item stays unchecked.
    const int redraws = chart.redraws;
    form.mnuShowPeakNumbers_Click();
    EXPECT_FALSE(form.checked("mnuShowPeakNumbers")) << "does nothing while peaks are hidden";
    EXPECT_EQ(chart.redraws, redraws);
    form.mnuShowPeaks_Click();
    EXPECT_EQ(chart.markers[1].x, 20.5);
    EXPECT_EQ(chart.markers[1].text, "") << "checking it again does not restore the numbers";

    curves.peaksReady = false;  // peaks added before any search are kept but not drawn
    form.mnuGraphRefresh_Click();
    EXPECT_EQ(chart.markers[1].x, kParkedMarker);

    table.count = 1;  // a shorter table: only the markers of this refresh remain
    form.mnuGraphRefresh_Click();
    EXPECT_EQ(chart.markers.size(), 4u);
}

// Checking the item opens the unit-cell window, where the table would be filled, but adds no
// marker while the table is not ready.
TEST_F(GraphWindow, SimulatedPeaksAreDrawnOnlyOnceTheTableIsFilled) {
    load(4);
    form.mnuSimulatePeaks_Click();
    EXPECT_EQ(unitCellShown, 1);
    EXPECT_TRUE(form.checked("mnuSimulatePeaks"));
    EXPECT_TRUE(chart.markers.empty());
    form.mnuSimulatePeaks_Click();
    EXPECT_EQ(unitCellShown, 2) << "shown whether checked or unchecked";
}

TEST_F(GraphWindow, TheActiveSubsetIsTheInputOfTheNextTreatment) {
    load(20);
    EXPECT_EQ(form.activeColumn(), 1);
    treat(true, false, false);
    // The argument is the number of the working subset, not a column. Subset 1 reads column 2,
    // subset 2 column 4 and subset 3 column 6, while subset 0 is the raw curve in column 1.
    form.finishTreatment(1);
    EXPECT_TRUE(form.item(kWorkingSubset[1]).enabled);
    EXPECT_TRUE(form.checked(kWorkingSubset[1]));
    EXPECT_FALSE(form.checked(kWorkingSubset[0]));
    EXPECT_EQ(form.activeColumn(), 2);
    EXPECT_EQ(chart.active, 1);
    EXPECT_EQ(chart.subsets, 3);
    form.run(kWorkingSubset[0]);
    EXPECT_EQ(form.activeColumn(), 1);
    EXPECT_EQ(chart.active, 0);
    // The next smoothing takes the raw curve (100 + i), not the smoothed one (2000 + i): a
    // straight line comes back as it is.
    form.run("mnuSmoothSavitzkyParabola");
    for (int i = 1; i <= 20; ++i)
        EXPECT_FLOAT_EQ(curves.y(2, i), 100.0f + i) << i;

    // The mark names the active curve's position among the curves shown: with only a K-alpha-2
    // stripping done the stripped curve is the second of three; a smoothing done then puts it
    // fourth.
    load(4);
    // The chart counts its curves from 0. Columns 1, 6, 7 put column 6 at position 1; once
    // smoothing adds 2 and 3, the list is 1, 2, 3, 6, 7 and column 6 moves to position 3. The
    // active column stays 6 throughout, so the mark has to be worked out again on each refresh.
    treat(false, false, true);
    form.finishTreatment(3);
    EXPECT_EQ(form.activeColumn(), 6);
    EXPECT_EQ(chart.active, 1);
    curves.smoothedReady = true;
    form.mnuGraphRefresh_Click();
    EXPECT_EQ(chart.active, 3);
    EXPECT_EQ(form.activeColumn(), 6);
}

TEST_F(GraphWindow, ReopeningResetsTheCurvesFlagsAndSubset) {
    load(4);
    treat(true, true, true);
    peaks({{20, 1}, {30, 2}});
    curves.rawDataEdited = true;
    form.finishTreatment(2);
    form.setEnabled("mnuGraphExportPeaks", true);
    w.ws.noticesShown.insert("mnuGraphPeaks");
    ASSERT_TRUE(form.queryUnload());
    // Subset 2 is active, so Form_Unload asks whether to replace the raw data. No keeps the store
    // out of this test, which is about the window's own state.
    w.messages.answer(MsgAnswer::No);
    form.Form_Unload();

    // A different point count shows that the curve table is sized anew. Column 2 held 2001 at
    // point 1 and must read 0, since leftovers of the old pattern would otherwise be taken for
    // results.
    FillStepPattern(store, 6);
    form.Form_Load();
    EXPECT_EQ(curves.n, 6);
    EXPECT_EQ(curves.peakCount, 0);
    EXPECT_FALSE(curves.smoothedReady || curves.backgroundReady || curves.ka2Ready ||
                 curves.peaksReady || curves.rawDataEdited);
    EXPECT_EQ(curves.y(2, 1), 0.0f);
    EXPECT_TRUE(form.checked(kWorkingSubset[0]));
    EXPECT_FALSE(form.item(kWorkingSubset[2]).enabled);
    EXPECT_FALSE(form.item("mnuGraphExportPeaks").enabled);
    EXPECT_TRUE(chart.markers.empty());
    EXPECT_EQ(w.ws.noticesShown.count("mnuGraphPeaks"), 1u) << "notices last for the run";
}

// ---- Treatments plugged into the window ----------------------------------------------------

TEST_F(GraphWindow, ATreatmentOfTheMenuMakesItsResultTheActiveSubset) {
    load(100);
    // The notice is marked as already shown, so the command goes straight to its prompts and needs
    // no answer for a message.
    w.ws.noticesShown.insert("mnuBackgroundAutomatic");
    for (const char* answer : {"20", "0.3", "25"})
        w.input.answer(answer);
    form.run("mnuBackgroundAutomatic");
    EXPECT_TRUE(curves.backgroundReady);
    EXPECT_TRUE(form.item(kWorkingSubset[2]).enabled);
    EXPECT_TRUE(form.checked(kWorkingSubset[2]));
    // Subset 2 works on column 4, the stripped curve. The chart shows columns 1, 4 and 5, so that
    // curve stands at position 1.
    EXPECT_EQ(form.activeColumn(), 4);
    EXPECT_EQ(chart.subsets, 3);
    EXPECT_EQ(chart.active, 1);
    EXPECT_EQ(chart.labels[1], "Background stripped data");

    w.input.answer("4");  // an interval below 5: nothing written, nothing redrawn
    const int redraws = chart.redraws;
    form.run("mnuBackgroundAutomatic");
    EXPECT_EQ(chart.redraws, redraws);
}

// The smoothings, the peak commands and the corrections from the menu and the chart.
TEST_F(GraphWindow, TheMenuAndTheChartRunThePeakCommandsSmoothingsAndCorrections) {
    // X starts at 10 in steps of 0.02, which puts the peaks at 11.98 and 15.98 with heights of
    // 1050 and 650. The zero shift below moves them to 12.48 and 16.48.
    FillStepPattern(store, 400);
    for (int i = 1; i <= 400; ++i)  // peaks at points 100 and 300 over a flat background
        store.yData[static_cast<std::size_t>(i)] = 50 +
                                                   1000 * std::exp(-std::pow((i - 100) / 3.0, 2)) +
                                                   600 * std::exp(-std::pow((i - 300) / 3.0, 2));
    form.Form_Load();
    w.ws.noticesShown.insert({"mnuGraphPeaks", "mnuInsertPeak"});

    // The correction comes first because its menu item is usable only while the raw curve is the
    // one curve shown. It leaves that so, and the item stays enabled; the smoothing adds two
    // curves and disables it.
    w.input.answer("0.5");
    form.run("mnuApplyZero");
    EXPECT_TRUE(curves.rawDataEdited);
    EXPECT_FLOAT_EQ(chart.curveX(0).front(), 10.5f);
    EXPECT_TRUE(form.item("mnuApplyZero").enabled);

    form.run("mnuSmoothSavitzkyParabola");
    EXPECT_TRUE(form.checked(kWorkingSubset[1]));
    EXPECT_EQ(chart.subsets, 3);
    EXPECT_FALSE(form.item("mnuApplyZero").enabled);

    w.input.answer("1");
    form.run("mnuGraphPeaks");
    ASSERT_EQ(curves.peakCount, 2);
    EXPECT_TRUE(form.item("mnuGraphExportPeaks").enabled);
    // The tolerance of 0.03 is one and a half steps of the grid, so the peak may be found at the
    // neighbouring point or between points.
    EXPECT_NEAR(chart.markers[1].x, curves.x(1, 100), 0.03);
    EXPECT_EQ(chart.markers[1].symbol, MarkerSymbol::Pointer);

    // The form connects itself to the chart's callbacks; the test checks that this one is set
    // before calling it as a user's double click would.
    ASSERT_TRUE(chart.doubleClick);
    chart.doubleClick();  // not in the adding mode: nothing
    EXPECT_EQ(curves.peakCount, 2);
    form.run("mnuInsertPeak");
    EXPECT_TRUE(form.checked("mnuInsertPeak"));
    // Adding takes a confirmation, then the position and the height. The list is kept in order of
    // position: 15 lies between 12.48 and 16.48, so the new peak becomes marker 2 and the old
    // second one marker 3.
    w.messages.answer(MsgAnswer::Yes);
    w.input.answer("15");
    w.input.answer("700");
    chart.doubleClick();
    ASSERT_EQ(curves.peakCount, 3);
    EXPECT_EQ(chart.markers[2].x, 15.0) << "between the two peaks found";

    // Picking a marker asks before it removes that peak. The marker goes with it, since the
    // refresh builds its markers from the shortened list.
    w.messages.answer(MsgAnswer::Yes);
    chart.markerPicked(1);
    EXPECT_EQ(curves.peakCount, 2);
    EXPECT_EQ(chart.markers.size(), 2u);
}

// The Sonneveld-Visser item runs the two programs of the "peak" folder (the stand-ins here) and
// draws the peaks they list; the peaks can then be sent on.
TEST_F(GraphWindow, SonneveldVisserDrawsThePeaksOfTheOutsidePrograms) {
    namespace fs = std::filesystem;
    test::TempFolder program;
    // The command looks for its programs below the program folder, so this must point to the
    // temporary folder before the command runs. The copies are given owner rights so that they can
    // be started.
    w.ws.programFolder = program.path();
    fs::create_directory(program.file("peak"));
    for (const char* name : {"pk_transd", "peak"}) {
        fs::copy_file(fs::path(ORVEL_STANDIN_DIR) / name,
                      program.file(std::string("peak/") + name));
        fs::permissions(program.file(std::string("peak/") + name), fs::perms::owner_all);
    }
    FillStepPattern(store, 400);
    for (int i = 1; i <= 400; ++i)
        store.yData[static_cast<std::size_t>(i)] = 50 +
                                                   1000 * std::exp(-std::pow((i - 100) / 3.0, 2)) +
                                                   600 * std::exp(-std::pow((i - 300) / 3.0, 2));
    form.Form_Load();
    w.ws.noticesShown.insert("mnuPeakSonneveld");
    EXPECT_FALSE(form.item("mnuGraphExportPeaks").enabled);

    w.messages.answer(MsgAnswer::No);  // do not show the programs' listing
    form.run("mnuPeakSonneveld");
    // At least two peaks are asked for and no exact number, because the list comes from the
    // outside programs and not from the form.
    ASSERT_GE(curves.peakCount, 2);
    EXPECT_TRUE(curves.peaksReady);
    EXPECT_TRUE(form.item("mnuGraphExportPeaks").enabled);
    EXPECT_NEAR(chart.markers[1].x, curves.x(2, 1), 1e-6);
    EXPECT_EQ(chart.markers[1].symbol, MarkerSymbol::Pointer);
}

// The manual background: picking in the window's nested wait, "Set point" and "Done" chosen in
// it, the menu bar and the chart's cursor restored afterwards.
TEST_F(GraphWindow, ManualBackgroundPicksPointsInTheWindowsNestedWait) {
    load(100);
    // Each entry plays one action of the user during the wait. They run inside the command started
    // below, so they see the menu as it is while points are picked, with the other menus disabled.
    std::vector<std::function<void()>> user = {
        [&] {
            EXPECT_TRUE(form.item("mnuSetPoint").visible);
            EXPECT_EQ(form.item("mnuSetPoint").caption, "&Set point: 1 <ALT+S>");
            EXPECT_FALSE(form.item("mnuGraphFile").enabled);
            EXPECT_FALSE(form.item("mnuGraphActiveSubset").enabled);
            EXPECT_EQ(chart.cursor, ChartCursor::PointPicking);
            // The cursor counts from 0 and the curve table from 1, so index 9 is point 10 and
            // index 89 below is point 90.
            chart.cursorIndex = 9;
            form.run("mnuSetPoint");
        },
        [&] {
            EXPECT_EQ(form.item("mnuSetPoint").caption, "&Set point: 2 <ALT+S>");
            chart.cursorIndex = 89;
            form.run("mnuSetPoint");
        },
        [&] { form.run("mnuSelectDone"); },
    };
    std::size_t step = 0;
    // The form calls this hook whenever it waits for the user, and one call performs one action.
    // The step is advanced before the action runs, and a wait beyond the last action fails the
    // test.
    form.hooks.waitForEvents = [&] {
        ASSERT_LT(step, user.size());
        user[step++]();
    };
    w.input.answer("1");
    form.run("mnuBackgroundManual");
    // The step count shows that the command waited three times and ended with "Done", not earlier.
    EXPECT_EQ(step, user.size());
    EXPECT_TRUE(curves.backgroundReady);
    EXPECT_TRUE(form.checked(kWorkingSubset[2]));
    EXPECT_FALSE(form.item("mnuSetPoint").visible);
    EXPECT_FALSE(form.item("mnuSelectDone").visible);
    EXPECT_TRUE(form.item("mnuGraphFile").enabled);
    EXPECT_EQ(chart.cursor, ChartCursor::None);
    // The line through points 10 and 90 of the raw curve (100 + i): the stripped curve is 0.
    EXPECT_NEAR(curves.y(5, 50), 150.0f, 1e-3);
    EXPECT_NEAR(curves.y(4, 50), 0.0f, 1e-3);
}

TEST_F(GraphWindow, ClosingTheWindowWhilePointsArePickedAbandonsThePicking) {
    load(100);
    // The close is requested from within the wait, while the command is still running. queryUnload
    // refuses it, but the form remembers the request, gives up the picking and calls the close
    // hook once the command has ended.
    form.hooks.waitForEvents = [&] { EXPECT_FALSE(form.queryUnload()); };
    w.input.answer("2");
    form.run("mnuBackgroundManual");
    EXPECT_EQ(closes, 1) << "the close follows the end of the command";
    EXPECT_FALSE(curves.backgroundReady);
    EXPECT_FALSE(form.item("mnuSetPoint").visible);
    EXPECT_TRUE(form.item("mnuGraphData").enabled);
    EXPECT_EQ(chart.cursor, ChartCursor::None);
}

// ---- Closing and the write-back ----------------------------------------------------------

struct WriteBack : GraphWindow {
    // Closes the window: the main window shows again and the correction mark is cleared.
    void close() {
        // The question is asked in Form_Unload, so a test must queue its answer before calling
        // this helper. The correction mark is cleared whichever answer was given. A failed ASSERT
        // here leaves only the helper, not the calling test.
        ASSERT_TRUE(form.queryUnload());
        form.Form_Unload();
        EXPECT_TRUE(mainVisible);
        EXPECT_FALSE(curves.rawDataEdited);
    }
};

TEST_F(WriteBack, ATreatedSubsetReplacesTheIntensitiesOnYes) {
    load(5);
    treat(true, false, false);
    curves.y(2, 3) = 1.0f / 3.0f;
    curves.rawDataEdited = true;  // a zero correction before the smoothing is not written back
    // The graph's first X now differs from the 10 in the store. Writing back a treated subset
    // carries over its Y values alone, so the store's X values, start and step must equal the copy
    // taken below.
    curves.x(1, 1) = 11.0f;
    form.finishTreatment(1);
    const PatternStore before = store;
    w.messages.answer(MsgAnswer::Yes);
    close();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Replace raw data with: Smoothed data ?");
    EXPECT_EQ(w.messages.shown[0].title, kProgramTitle);
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(store.yData[1], 2001.0);
    EXPECT_EQ(store.yData[3], static_cast<double>(1.0f / 3.0f)) << "single precision";
    EXPECT_EQ(store.xData, before.xData);
    EXPECT_EQ(store.startX, before.startX);
    EXPECT_EQ(store.stepX, before.stepX);
    EXPECT_EQ(store.hasFullX, before.hasFullX);
}

TEST_F(WriteBack, NoToTheReplaceQuestionWritesNothingAndAsksNothingMore) {
    load(5);
    treat(false, true, false);
    // The raw curve is marked as edited too, which by itself would bring up the question about
    // keeping the changes. With a treated subset active only the replace question is asked, and No
    // to it settles the close.
    curves.rawDataEdited = true;
    form.finishTreatment(2);
    const std::vector<double> y = store.yData;
    w.messages.answer(MsgAnswer::No);
    close();
    EXPECT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Replace raw data with: Background stripped ?");
    EXPECT_EQ(store.yData, y);
}

TEST_F(WriteBack, RawDataWithoutCorrectionClosesWithoutAQuestion) {
    load(5);
    const PatternStore before = store;
    close();
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(store.yData, before.yData);
    EXPECT_EQ(store.endX, before.endX);
}

// A corrected raw curve kept on close: X and Y written, the range from the graph's X, the step
// over the whole range rounded to 7 significant digits.
TEST_F(WriteBack, KeptCorrectionsRewriteTheRange) {
    struct Case {
        int n;
        double start, step;
        MsgAnswer answer;
        double expectedStep;  // 0: the step is left alone
    };
    // The step is the distance from first to last X divided by the number of intervals, so the
    // single-precision error shrinks with the length. Over 4999 intervals 0.02 comes back exactly
    // after rounding. With two points, 10.02 and 10.04 are held as about 10.0200005 and
    // 10.0400000, and their difference gives 0.01999950. One point has no interval, so the step is
    // left alone.
    const Case cases[] = {
        {5000, 10.02, 0.02, MsgAnswer::Yes, 0.02},
        {5000, 5.0, 0.0167113, MsgAnswer::Yes, 0.0167113},
        {2, 10.02, 0.02, MsgAnswer::Yes, 0.01999950},  // two neighbours carry only this much
        {1, 10.02, 0.02, MsgAnswer::Yes, 0},
        {50, 10.0, 0.02, MsgAnswer::No, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.step);
        // The store starts from 0 with a step of 0.05, unlike any case, so values rewritten on
        // close can be told from those left alone.
        FillStepPattern(store, c.n, 0.0, 0.05);
        store.stepX = 0.05;
        form.Form_Load();
        // The zero correction moved every X; the intensities were scaled.
        for (int i = 1; i <= c.n; ++i) {
            curves.x(1, i) = static_cast<float>(c.start + (i - 1) * c.step);
            curves.y(1, i) = static_cast<float>(2 * (100 + i));
        }
        curves.rawDataEdited = true;
        w.messages.answer(c.answer);
        // One world serves the whole loop and its messages add up, so the count is taken before
        // each close.
        const std::size_t shown = w.messages.shown.size();
        close();
        ASSERT_EQ(w.messages.shown.size(), shown + 1);
        EXPECT_EQ(w.messages.shown.back().text, "Keep the changes in the raw data ? ");
        EXPECT_EQ(w.messages.shown.back().title, kProgramTitle);
        if (c.answer == MsgAnswer::No) {
            EXPECT_EQ(store.xData[2], 0.05);
            EXPECT_EQ(store.stepX, 0.05);
            continue;
        }
        EXPECT_EQ(store.xData[1], static_cast<double>(static_cast<float>(c.start)));
        EXPECT_EQ(store.yData[1], 202.0);
        EXPECT_EQ(store.startX, static_cast<double>(static_cast<float>(c.start)));
        EXPECT_DOUBLE_EQ(store.stepX, c.expectedStep == 0 ? 0.05 : c.expectedStep);
        // The end is computed from the start and the rounded step, not copied from the last X.
        // This keeps start, step, count and end consistent; for a single point the end equals the
        // start.
        EXPECT_DOUBLE_EQ(store.endX, store.startX + (c.n - 1) * store.stepX);
        if (c.n > 2) {
            // Rounding moves the step by at most 5e-9 here, which over 4999 intervals adds up to
            // about 2.5e-5, so the computed end stays close to the last X.
            EXPECT_NEAR(store.endX, store.xData[static_cast<std::size_t>(c.n)], 2e-4);
        }
        EXPECT_TRUE(store.hasFullX);
    }
}

TEST_F(WriteBack, ACloseDuringACommandIsCarriedOutWhenTheCommandEnds) {
    load(4);
    bool refused = false;
    // The hook runs in the middle of the command, which is the moment when a close has to be put
    // off. The refused request then leads to exactly one call of the close hook and leaves nothing
    // pending.
    form.hooks.showUnitCellWindow = [&] { refused = !form.queryUnload(); };
    form.run("mnuSimulatePeaks");
    EXPECT_TRUE(refused);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.closePending());
    form.run("mnuGraphClose");
    EXPECT_EQ(closes, 2);
}

// ---- The main window's opener --------------------------------------------------------------

TEST_F(GraphWindow, GraphicChecksThePatternThenOpensTheWindow) {
    int opened = 0;
    // The store is still empty, so the check of the pattern fails: it shows a message, the place
    // of the failure goes to the pad, and the opener is not called.
    w.messages.answer(MsgAnswer::Ok);  // "I don't have any data..."
    mnuGraphic_Click(w.ws, w.ws.pattern, [&] { ++opened; });
    EXPECT_EQ(opened, 0);
    EXPECT_NE(w.pad().find("An error has occurred, location: mnuGraphic_click  Error in "
                           "VerificaDate routine: calling by mnuGraphic_Click \r\n"),
              std::string::npos);

    FillStepPattern(store, 10);
    // As long as no range is known, the end is taken from the last point, 10 + 9 * 0.02 = 10.18,
    // and the range is marked as known. After that the opener leaves the end untouched, which the
    // 50 below shows.
    store.endX = 99.0;  // a stale end of an earlier pattern
    mnuGraphic_Click(w.ws, w.ws.pattern, [&] { ++opened; });
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(store.hasXRange);
    EXPECT_DOUBLE_EQ(store.endX, store.xData[10]);

    store.endX = 50.0;  // with a known range the end stays
    mnuGraphic_Click(w.ws, w.ws.pattern, [&] { ++opened; });
    EXPECT_EQ(store.endX, 50.0);
}

}  // namespace
}  // namespace orvel
