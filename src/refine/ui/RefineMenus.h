// The cell refinements on the unit-cell window's menu "Cell" > "Refinement of unit cell
// parameters".
#pragma once

namespace orvel {

struct Context;
struct CellSession;
class FrmRefine;

// Connects "least squares" (mnuCELLLSTSQ), "least squares, energy dispersive data"
// (mnuCellDispEnergy), "overdetermined system, Newton" (mnuLeastSquares), "conjugated
// gradients" (mnuDavidonFletcher, hidden) and "multidimensional search" (mnuSearchparam, hidden
// and disabled) to their commands.
void ConnectRefineMenus(FrmRefine& window, Context& ctx, CellSession& cell);

}  // namespace orvel
