// A stored pattern for the graph tests: n points from start in steps of step, intensity 100 + i,
// one X per point and intensities present, the range not yet marked as known.
#pragma once

#include <cstddef>

#include "pattern/PatternStore.h"

namespace orvel::test {

inline void FillStepPattern(PatternStore& s, int n, double start = 10.0, double step = 0.02) {
    s.xData.assign(static_cast<std::size_t>(n) + 1, 0.0);
    s.yData.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        s.xData[static_cast<std::size_t>(i)] = start + (i - 1) * step;
        s.yData[static_cast<std::size_t>(i)] = 100.0 + i;
    }
    s.nrPoints = n;
    s.startX = start;
    s.stepX = step;
    s.endX = start + (n - 1) * step;
    s.hasFullX = s.hasY = true;
    s.hasXRange = false;
}

}  // namespace orvel::test
