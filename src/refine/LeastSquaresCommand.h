// The least-squares refinement commands of the unit-cell window: "least squares" on angles (or
// d-spacings) and "least squares, energy dispersive data".
#pragma once

namespace orvel {

struct Context;
struct CellSession;

// Refines the zero, the wavelength and the cell from the data rows by CellLeastSquares and
// reports the starting values, the refined cell with its standard deviations, the volume, the
// wavelength, the zero error and the reflection table on the report pad. The first run in the
// window's life explains the weights in a message box.
void mnuCELLLSTSQ_Click(Context& ctx, CellSession& cell);

// The same refinement for peaks measured at the fixed detector angle in the wavelength box, as
// energies (keV) or d-spacings (Å): each becomes the Bragg angle of its d at the pseudo-wavelength
// 1.54 Å; the zero and the wavelength are never refined (their boxes are cleared).
void mnuCellDispEnergy_Click(Context& ctx, CellSession& cell);

}  // namespace orvel
