// "overdetermined system, Newton": the reciprocal cell, the wavelength and the zero shift
// refined by the Gauss-Newton method on the residuals of all reflections, with a report per
// cycle and the parameters of the cycle of smallest sum reported at the end.
#pragma once

namespace orvel {

struct Context;
struct CellSession;

// The first run in the window's life explains the weights in a message box.
void mnuLeastSquares_Click(Context& ctx, CellSession& cell);

}  // namespace orvel
