// The main window's "&UnitCell" and the unit-cell window it opens. The window is built here, as
// a window of its own owned by the main window, and kept for the whole run; it is loaded by its
// first use.
#pragma once

namespace orvel {

struct Context;
struct CellSession;
struct GraphSession;
class FrmRefine;
class GraphForm;
class GraphWindowLink;
class MainWindowLink;

// Builds the unit-cell window and connects "&UnitCell" (mnuRefine) to it. Returns the window,
// for the subsystems that connect their commands to its menu items.
FrmRefine& ConnectCellMenus(MainWindowLink& main, Context& ctx, CellSession& cell);

// "&UnitCell": writes "Refine cell routine..." and shows the window, loading it when needed.
void mnuRefine_Click(Context& ctx, FrmRefine& window);

// The peak exchange with the graph window: the unit-cell window's "Export data grid to Graphic"
// fills the graph's simulated-peak table and redraws the graph window; the graph's "UnitCell
// window (this program)" writes the graph's peaks into the data grid of this window.
void ConnectPeakExchange(FrmRefine& window, Context& ctx, CellSession& cell, GraphSession& graph,
                         GraphForm& graphForm, GraphWindowLink& graphWindow);

}  // namespace orvel
