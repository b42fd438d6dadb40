// What the graph window's treatments share: the curve of the active subset that each of them
// takes as its input and their once-per-run notices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace orvel {

struct Context;

// The items of the "Active subset:" menu (workingSubset 0..3) and the curveY column each names.
inline constexpr int kSubsetRaw = 0;
inline constexpr int kSubsetSmoothed = 1;
inline constexpr int kSubsetBackground = 2;
inline constexpr int kSubsetKa2 = 3;

// The curveY column of subset k: 1, 2, 4 or 6; any other k: subscript out of range (9).
int SubsetColumn(int k);

// True the first time a command asks in this run (the mark is set at once); false after that,
// also when the graph window has been closed and opened again meanwhile.
bool FirstUseThisRun(Context& ctx, std::string_view command);

// A treatment's working copy of a curve: elements 0..n like the curve table's columns; an index
// outside fails with subscript out of range (9).
template <class T>
class WorkingPoints {
  public:
    explicit WorkingPoints(std::int32_t n) : v_(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, T{}) {}
    T& operator()(long long i) {
        if (i < 0 || static_cast<unsigned long long>(i) >= v_.size())
            Raise(err::SubscriptOutOfRange);
        return v_[static_cast<std::size_t>(i)];
    }

  private:
    std::vector<T> v_;
};

}  // namespace orvel
