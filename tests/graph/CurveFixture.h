// Curve tables for the treatment tests: the raw curve of a profile on an even 2θ grid.
#pragma once

#include <cstdint>

#include "graph/GraphCurves.h"

namespace orvel::test {

// n points from start in steps of step (each 2θ computed from its index, then narrowed to single
// precision, as the load narrows the store's values); column 1 = profile(2θ).
template <class Profile>
GraphCurves CurvesOf(double start, double step, std::int32_t n, Profile profile) {
    GraphCurves c;
    c.reset(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const float x = static_cast<float>(start + (i - 1) * step);
        c.x(1, i) = x;
        c.y(1, i) = static_cast<float>(profile(static_cast<double>(x)));
    }
    return c;
}

}  // namespace orvel::test
