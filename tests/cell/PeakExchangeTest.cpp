/*
 * Moves peaks both ways between the graph and the unit-cell window's data grid, over one shared
 * workspace and a chart that records what it is given. Towards the grid, `peaks` fills the curve
 * arrays and the graph's menu item runs the export hook. Towards the graph, `toGraph` reads the
 * grid's rows into the table of simulated peaks and reaches the graph form through the window
 * link. Markers appear only after the simulated peaks are switched on, so a test that reads them
 * does that first.
 */
#include "cell/PeakExchange.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cell/CellFixture.h"
#include "cell/DataType.h"
#include "graph/GraphCurves.h"
#include "graph/GraphForm.h"
#include "graph/GraphWindowLink.h"
#include "support/RecordingChart.h"
#include "support/StepPattern.h"

namespace orvel {
namespace {

using test::RecordingChart;

// The graph window as the unit-cell window reaches it: its form over a recording chart.
class FormWindow : public GraphWindowLink {
  public:
    // Keeps a reference only, so the form must outlive this window.
    explicit FormWindow(GraphForm& form) : form_(form) {}
    // Showing the window is only counted, so a test can tell a send that went through from one
    // that stopped.
    void showGraphWindow() override { ++shown; }
    void mnuGraphRefresh_Click() override { form_.mnuGraphRefresh_Click(); }
    int shown = 0;

  private:
    GraphForm& form_;
};

// Members are built in the order of declaration: the form needs the workspace and the chart, and
// the window needs the form. Keep that order when adding to them.
struct PeakExchange : test::CellTest {
    RecordingChart chart;
    GraphForm graph{w.ws, w.ws.pattern, w.ws.graph, chart};
    FormWindow window{graph};
    GraphCurves& curves = w.ws.graph.curves;
    SimulatedPeaks& table = w.ws.graph.simulated;
    int unitCellShown = 0;

    void SetUp() override {
        CellTest::SetUp();
        // Running the graph's menu item ends here. The callback counts how often the unit-cell
        // window is asked to show itself, which stays at 0 when there is nothing to send.
        graph.hooks.exportPeaksToUnitCell = [this] {
            mnuExportUnitCell_Click(w.ws, cell, curves, [this] { ++unitCellShown; });
        };
        test::FillStepPattern(w.ws.pattern.store, 50);
        graph.Form_Load();
    }
    void peaks(const std::vector<std::pair<float, float>>& list) {
        curves.peakCount = static_cast<std::int16_t>(list.size());
        for (std::size_t k = 0; k < list.size(); ++k) {
            // Peaks count from 1: the first pair, say 20.5 and 1000, goes to x(2, 1) and y(9, 1).
            // Positions lie in column 2 and heights in column 9.
            curves.x(2, static_cast<long long>(k + 1)) = list[k].first;
            curves.y(9, static_cast<long long>(k + 1)) = list[k].second;
        }
        curves.peaksReady = true;
    }
    void toGraph() { mnuExportDataToGraphic_Click(w.ws, cell, table, window); }
    // The simulated marker j, after the graph's own peak markers.
    const ChartMarker& simulatedMarker(int j) { return chart.markers.at(curves.peakCount + j); }
};

TEST_F(PeakExchange, TheGraphsPeaksGoToTheDataGridAndComeBackAsLabelledMarkers) {
    peaks({{20.5f, 1000}, {31.25f, 250.5f}, {44.125f, 12.25f}});
    graph.run("mnuExportUnitCell");
    EXPECT_EQ(unitCellShown, 1);
    EXPECT_EQ(grid.Rows(), 5) << "the peaks and one empty row";
    EXPECT_EQ(grid.cell(0, 4), "2 theta");
    EXPECT_EQ(Column(grid, 4, 4), (std::vector<std::string>{"20.500", "31.250", "44.125", ""}));
    // One decimal is the least written and a second appears only where needed: 1000 gives 1000.0,
    // while 12.25 stays as it is.
    EXPECT_EQ(Column(grid, 5, 4), (std::vector<std::string>{"1000.0", "250.5", "12.25", ""}));
    // The export leaves h, k and l empty, which is why the labels further down read 000.
    EXPECT_EQ(RowText(grid, 1, 1, 3), "||");
    EXPECT_EQ(grid.cell(4, 0), "4");

    graph.mnuSimulatePeaks_Click();  // the markers show once this is checked
    toGraph();
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(grid.Rows(), 5) << "2θ needs no conversion";
    EXPECT_TRUE(table.ready);
    ASSERT_EQ(table.count, 3);
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(simulatedMarker(j).text, "000");
        EXPECT_EQ(simulatedMarker(j).x, curves.x(2, j));
        EXPECT_EQ(simulatedMarker(j).y, curves.y(9, j));
        EXPECT_EQ(simulatedMarker(j).color, (ChartRgb{0, 0, 255}));
    }

    // Only the indices are typed in; columns 4 and 5 keep the exported peak, so the markers change
    // their text and not their place.
    Put(grid, 1, {"1", "0", "0"});
    Put(grid, 2, {"1", "-1", "0"});
    Put(grid, 3, {"2", "1", "1"});
    toGraph();
    EXPECT_EQ(simulatedMarker(1).text, "100");
    EXPECT_EQ(simulatedMarker(2).text, "1-10");
    EXPECT_EQ(simulatedMarker(3).text, "211");
    EXPECT_EQ(simulatedMarker(3).x, 44.125);
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST_F(PeakExchange, FewerThanTwoPeaksOrNoDataRowSendNothing) {
    peaks({{20.5f, 1000}});
    // A value already in the grid shows that a refused export clears nothing.
    grid.setCell(1, 4, "12");
    w.messages.answer(MsgAnswer::Ok);
    graph.run("mnuExportUnitCell");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "No peaks to send to the UnitCell...");
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
    EXPECT_EQ(unitCellShown, 0);
    EXPECT_EQ(grid.cell(1, 4), "12");
    EXPECT_EQ(grid.Rows(), 20);

    grid.setCell(1, 4, "");
    grid.setCell(2, 4, "30");  // the first row is empty: no data row
    w.messages.answer(MsgAnswer::Ok);
    toGraph();
    EXPECT_EQ(w.messages.shown.back().text, "No peaks to send...");
    EXPECT_EQ(window.shown, 0);
    EXPECT_FALSE(table.ready);
    EXPECT_EQ(table.count, 0);
}

TEST_F(PeakExchange, PositionsAreSentAs2ThetaAndIndicesRoundHalfToEven) {
    const struct {
        std::int16_t dataType;
        const char* position;
        float twoTheta;  // as sent
        int rowsAdded;   // by the conversion
    } cases[] = {
        {2, "3.135", 28.44727f, 2},   // d converted first
        {1, "14.2236", 28.4472f, 2},  // theta
        {3, "35.563", 35.563f, 0},    // energies go unconverted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        mnuSetDataType_Click(w.ws, cell, c.dataType);
        form.txt.text = "1.540562";
        // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes 0.
        Put(grid, 1, {"2.5", "3.5", "-0.5", c.position, "7"});
        // Counted just before the send, because a conversion lengthens the grid by two rows.
        const int rows = grid.Rows();
        toGraph();
        EXPECT_EQ(grid.Rows(), rows + c.rowsAdded);
        ASSERT_EQ(table.count, 1);
        const SimulatedPeak& p = table.entries[1];
        EXPECT_EQ(std::vector<int>({p.h, p.k, p.l}), (std::vector<int>{2, 4, 0}));
        EXPECT_NEAR(p.twoTheta, c.twoTheta, 1e-3);
        EXPECT_EQ(p.intensity, 7.0f);
    }
    // The last case was not converted, so the grid still carries the energy heading.
    EXPECT_EQ(grid.cell(0, 4), "E /keV");
}

TEST_F(PeakExchange, PositionsThatCannotBeConvertedTo2ThetaAreNotSent) {
    mnuSetDataType_Click(w.ws, cell, 2);
    form.txt.text = "0";  // no wavelength: d cannot become 2θ
    Put(grid, 1, {"1", "1", "1", "3.135", "7"});
    toGraph();
    EXPECT_EQ(table.count, 0);
    EXPECT_FALSE(table.ready);
    EXPECT_EQ(window.shown, 0);
    EXPECT_EQ(grid.cell(1, 4), "3.135");
    EXPECT_NE(w.pad().find("An error has occured in the conversion process..."), std::string::npos);
}

TEST_F(PeakExchange, OfMoreThan1000RowsTheFirst1000AreSent) {
    // Row 0 is the heading, rows 1 to 1201 get a position and row 1202 stays empty to end the
    // data.
    grid.setRows(1203);
    for (int r = 1; r <= 1201; ++r)
        grid.setCell(r, 4, std::to_string(r));
    // Type 0 is 2θ, so no conversion comes in between and entry 1000 must hold the position of row
    // 1000.
    mnuSetDataType_Click(w.ws, cell, 0);
    graph.mnuSimulatePeaks_Click();
    toGraph();
    EXPECT_EQ(table.count, 1000);
    EXPECT_EQ(table.entries[1000].twoTheta, 1000.0f);
    EXPECT_EQ(LastLine(), kOnlyFirstPeaksSent);
    EXPECT_EQ(chart.markers.size(), 1000u) << "the graph was redrawn with all of them";
}

TEST_F(PeakExchange, AnIndexBeyond16BitsEndsTheCopyAndTheCountFollowsTheRowsStored) {
    table.entries[3] = {9, 9, 9, 50, 50};  // left by an earlier export
    table.count = 3;
    mnuSetDataType_Click(w.ws, cell, 0);
    Put(grid, 1, {"1", "0", "0", "20"});
    Put(grid, 2, {"1", "1", "0", "30"});
    Put(grid, 3, {"40000", "0", "0", "40"});
    Put(grid, 4, {"2", "0", "0", "50"});
    // Forgets the drawing done while the form loaded, so that any call found later comes from this
    // send.
    chart.calls.clear();
    toGraph();
    EXPECT_TRUE(table.ready);
    // Rows 1 and 2 are stored, 40000 in row 3 exceeds 32767 and ends the copy, and row 4 is not
    // reached. The count is therefore 2, neither the earlier 3 nor the 4 rows filled in.
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.entries[2].twoTheta, 30.0f);
    EXPECT_EQ(window.shown, 1);
    EXPECT_TRUE(chart.calls.empty()) << "not redrawn";
    EXPECT_TRUE(w.messages.shown.empty());
}

}  // namespace
}  // namespace orvel
