// The main window's "&UnitCell" and the unit-cell window it opens. The window is built here, as
// a window of its own owned by the main window, and kept for the whole run; it is loaded by its
// first use.
#pragma once

namespace orvel {

struct Context;
struct CellSession;
class FrmRefine;
class MainWindowLink;

// Builds the unit-cell window and connects "&UnitCell" (mnuRefine) to it. Returns the window,
// for the subsystems that connect their commands to its menu items.
FrmRefine& ConnectCellMenus(MainWindowLink& main, Context& ctx, CellSession& cell);

// "&UnitCell": writes "Refine cell routine..." and shows the window, loading it when needed.
void mnuRefine_Click(Context& ctx, FrmRefine& window);

}  // namespace orvel
