// "conjugated gradients" (a hidden item): the reciprocal cell, the wavelength and the zero shift
// refined by the Davidon-Fletcher-Powell minimiser on the sum of the squared residuals of all
// reflections.
#pragma once

#include <vector>

#include "base/Matrix.h"
#include "refine/CellNumerics.h"
#include "refine/ReflectionResidual.h"

namespace orvel {

struct Context;
struct CellSession;

// The objective at the free values x of the elements free (in order, a tied group by its lead):
// x goes into p,
// the tied members of a group follow their lead, F = Σ r² of the weighted residuals and g(m) its
// derivative with respect to the m-th free value (a group's the sum over its members), from
// forward differences of step 1E-5. A fault appends "error in the function
// evaluation-conjugated gradients" and leaves F and g as far as they were formed.
void CellObjectiveAndGradient(Context& ctx, const std::vector<int>& free, CellTie tie,
                              const Reflections& reflections, ParameterVector& p, const Vector& x,
                              double& F, Vector& g);

void mnuDavidonFletcher_Click(Context& ctx, CellSession& cell);

}  // namespace orvel
