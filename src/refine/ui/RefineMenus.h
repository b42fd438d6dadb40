// The cell refinements on the unit-cell window's menu "Cell" > "Refinement of unit cell
// parameters".
#pragma once

namespace orvel {

struct Context;
struct CellSession;
struct RefineSession;
class FrmRefine;

// Connects "least squares" (mnuCELLLSTSQ) and "least squares, energy dispersive data"
// (mnuCellDispEnergy) to their commands. The refinements' notice marks live as long as the
// window's state: closing the window starts them afresh.
void ConnectRefineMenus(FrmRefine& window, Context& ctx, CellSession& cell, RefineSession& refine);

}  // namespace orvel
