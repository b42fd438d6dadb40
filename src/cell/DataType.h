// The kind of the positions in column 4 of the data grid, and the sort of the data rows.
//
// The data type is held in one place only: the heading of column 4 (row 0) of the data grid,
// one of the four texts below. The menu's check marks and the conversions it enables follow it.
#pragma once

#include <array>
#include <cstdint>

#include "cell/UnitConversions.h"

namespace orvel {

struct Context;
struct CellSession;

// The headings of "Set data type to:" items 0..3: 2θ and θ in degrees, d in Å, E in keV.
inline constexpr std::array<const char*, 4> kDataTypeHeadings = {kKindTwoTheta, kKindTheta,
                                                                 kKindSpacing, kKindEnergy};

// "Set data type to:" item index: ticks it alone, writes the heading, enables the conversions
// that make sense for it; "energy" also selects the radiation list's last entry (the detector
// angle goes into txt). Leaves the data grid's cursor on row 0, column 4. An index outside 0..3
// writes "error in mnuSetDataType routine..." after unticking the four items.
void mnuSetDataType_Click(Context& ctx, CellSession& cell, std::int16_t index);

// "Sort": orders the data rows (numargrid) by position, smallest angle first (for d the largest
// d first). h, k, l come back as whole numbers, position and weight with at most 7 significant
// digits; column 0 and the rows below the data are kept, and the grid has at least 25 rows.
// Fewer than two data rows, or energies, are told in a message box.
void mnuSortData_Click(Context& ctx, CellSession& cell);

}  // namespace orvel
