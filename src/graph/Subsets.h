// The graph window's subsets: item k of the menu array workingSubset ("Raw data", "Smoothed
// data", "Background stripped", "K alpha 2 stripped") names the curveY column that every
// treatment reads.
#pragma once

#include "base/Errors.h"

namespace orvel {

inline constexpr int kRawSubset = 0;
inline constexpr int kSmoothedSubset = 1;
inline constexpr int kBackgroundSubset = 2;
inline constexpr int kKa2Subset = 3;

// The curveY column of subset k: 1, 2, 4 or 6; another k: subscript out of range (9).
inline int SubsetColumn(int k) {
    constexpr int columns[] = {1, 2, 4, 6};
    if (k < 0 || k > 3) Raise(err::SubscriptOutOfRange);
    return columns[k];
}

}  // namespace orvel
