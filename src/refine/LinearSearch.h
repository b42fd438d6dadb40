// The exhaustive search of the grid-search refinement: a regular grid around every parameter
// the crystal system leaves free and the refine flags open, every combination measured by the
// weighted sum of squared differences between calculated and observed 1/d², the best
// combination written back into the parameter vector.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "refine/CellNumerics.h"
#include "refine/ReflectionResidual.h"

namespace orvel {

struct Context;

// The flag multiplies the width, so it is 1, not the Boolean -1.
using SearchFlags = VectorFlags;

// The sum no combination reaches.
inline constexpr double kNoSearchSum = 1.4E+34;

struct LinearSearchResult {
    double best = kNoSearchSum;  // the smallest sum of the combinations completed
    bool failed = false;         // a run-time error stopped the search; the vector is unchanged
};

// The values a parameter takes: a cell element or λ from |p − f·w·p| to p + f·w·p in steps of
// p·w/m; the zero shift (zeroShift true) from p − f·w to p + f·w in steps of 0.1/m degrees. The
// step is added up in doubles, so the last value may be lost or gained. A step too small to move
// the value ends the range. m of 0 fails with division by zero (11).
std::vector<double> SearchValues(double p, std::int16_t flag, double w, std::int16_t m,
                                 bool zeroShift);

// Element 8 of p is here the zero error, 2θ real − 2θ measured, the opposite of the zero shift
// the other refinements fit: a reflection's corrected angle is θ + element 8 / 2.
//
// Searches the grid of the crystal system (0 Cubic .. 6 Triclinic; any other: nothing searched,
// not failed) with steps m and the relative width w (0.03 for 3 %) over the reflections, whose
// positions are the observed θ in degrees. The best values go back into p with the system's
// equalities (b* = c* = a* for a cubic cell, and so on); a width not above 0 is refused as a
// failure. Events run at the start and on a time slice; the hexagonal search writes "better
// data...  --> " and the sum for every improvement.
LinearSearchResult LinearSearchCell(Context& ctx, int crystalSystem, ParameterVector& p,
                                    const SearchFlags& flags, std::int16_t m, double w,
                                    const Reflections& reflections);

}  // namespace orvel
