// The peak exchange between the unit-cell window and the graph window: the data grid's rows
// drawn on the graph as labelled markers, and the graph's peaks written into the data grid.
#pragma once

#include <functional>

namespace orvel {

struct Context;
struct CellSession;
struct GraphCurves;
struct SimulatedPeaks;
class GraphWindowLink;

inline constexpr const char* kNoPeaksToSend = "No peaks to send...";
inline constexpr const char* kNoPeaksToSendToUnitCell = "No peaks to send to the UnitCell...";
inline constexpr const char* kOnlyFirstPeaksSent =
    "Only the first 1000 rows of the data grid are sent to the graph.";

// "Export data grid to Graphic": the data rows (numargrid) become the simulated-peak table, h, k,
// l rounded to whole numbers, the position as 2θ and the weight as the marker's height; theta
// and d are converted to 2θ first. The graph window is shown and redrawn. No data row: "No peaks
// to send..." in a message box and nothing changes. Of more than 1000 rows the first 1000 are
// sent and a line says so. A row whose h, k or l does not fit 16 bits ends the copy there: the
// table counts the rows stored before it and the graph is not redrawn.
void mnuExportDataToGraphic_Click(Context& ctx, CellSession& cell, SimulatedPeaks& table,
                                  GraphWindowLink& graph);

// The graph window's "UnitCell window (this program)": the unit-cell window is shown, its data
// grid cleared, the data type set to 2θ, and the graph's peaks written into rows 1 to the peak
// count (position and intensity, no h, k, l), one empty row below them. Fewer than two peaks:
// "No peaks to send to the UnitCell..." in a message box and nothing changes.
void mnuExportUnitCell_Click(Context& ctx, CellSession& cell, GraphCurves& curves,
                             const std::function<void()>& showUnitCellWindow);

}  // namespace orvel
