// The cell refinements on the unit-cell window's menu "Cell" > "Refinement of unit cell
// parameters".
#pragma once

namespace orvel {

struct Context;
struct CellSession;
class FrmRefine;

// Connects "least squares" (mnuCELLLSTSQ) and "least squares, energy dispersive data"
// (mnuCellDispEnergy) to their commands.
void ConnectRefineMenus(FrmRefine& window, Context& ctx, CellSession& cell);

}  // namespace orvel
