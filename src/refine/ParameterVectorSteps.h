// What the Gauss-Newton, variable-metric and grid-search commands share around their working
// ParameterVector: the vector and its flags from the window, and the report of a result.
#pragma once

#include "refine/CellNumerics.h"
#include "refine/RefineSetup.h"
#include "refine/ReflectionResidual.h"

namespace orvel {

struct Context;
struct CellForm;

// The starting vector: the reciprocal cell recip(1..6), the wavelength and a zero shift of 0.
ParameterVector StartingVector(const Vector& recip, double lambda);

// 1 for the ticked boxes: a, b, c, α, β, γ refine a*, b*, c*, α*, β*, γ*, then the wavelength and
// the zero, the order of the vector.
VectorFlags TickedFlags(const CellForm& form);

// The element whose value element e (1..8) takes under the tie: itself for λ, the zero and the
// free or leading cell elements.
int VectorLead(CellTie tie, int e);

// The tied members of p's cell take the value of their lead.
void ApplyTies(CellTie tie, ParameterVector& p);

// The positions of the reflections (θ in degrees), as the reflection table reads them.
std::vector<double> PositionsOf(const Reflections& reflections);

// What the Gauss-Newton and variable-metric commands read and report before they refine.
struct VectorRefinement {
    Reflections reflections;  // the positions as θ in degrees
    Vector startCell;         // the starting direct cell(1..7)
    ParameterVector p;        // the starting vector
    std::int16_t cycles = 0;
    int crystalSystem = -1;
    CellTie tie = CellTie::None;
    std::vector<int> refined;  // the refined elements in order, a tied group by its lead
};

// The common steps of the two commands up to the refinement: the checks, the rows (the count
// starting at noEmptyCount), the calibration, a separator, the starting values, the flags
// (none ticked: 1101 "Nothing to do...No refinement selected...") and the positions as θ.
VectorRefinement SetUpVectorRefinement(Context& ctx, CellForm& form, int noEmptyCount);

// The report of a result p whose element 8 is the zero error (2θ real − 2θ measured): a
// separator, "Results with minimum  sq. deviation:", the direct and reciprocal cells (cell holds
// the starting cell, which elements the conversion does not reach keep), the wavelength and zero
// lines, the reflection table and the closing.
void WriteVectorResults(Context& ctx, const ParameterVector& p, const Reflections& reflections,
                        Vector cell);

}  // namespace orvel
