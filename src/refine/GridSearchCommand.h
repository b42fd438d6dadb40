// "multidimensional search" (a hidden, disabled item): the cell refined by brute force, a grid
// search around the current values in every cycle with a width that shrinks from cycle to cycle.
#pragma once

#include <cstddef>
#include <vector>

namespace orvel {

struct Context;
struct CellSession;

// The cycle (0-based) whose vector goes into the reflection table, from the cycles' sums: the
// last cycle that was followed by a worse one, or the last cycle when the sums never grew.
std::size_t ChosenSearchCycle(const std::vector<double>& sums);

// Asks first, until the answer is Yes once in the window's life.
void mnuSearchparam_Click(Context& ctx, CellSession& cell);

}  // namespace orvel
