// The Data menu's column commands: one column of the data grid (1 to 5: H, K, L, position,
// weight) changed in place, row by row from row 1, by a constant, another column or the
// reciprocal of another column. They look at no data type and change no heading.
//
// Each asks first for the target column, then for the constant or the source column, in input
// boxes; Cancel or an answer that is not a number ends the command. A column number outside 1
// to 5 ends it without a change. The rows run until the first empty cell of the source column
// (of the target column for the constants); rows changed before a failure keep their values.
#pragma once

namespace orvel {

struct Context;
struct CellSession;
class Grid;

// "Add to column" > "a constant value": c + the target, "####0.00###".
void AddToColumn(Context& ctx, Grid& grid);
// "column ": the source (a number as a whole) + the target, "####0.0000#".
void mnuAddcol_Click(Context& ctx, CellSession& cell);
// "1/column ": 1 / source, taken through its plain text, + the target. A source of 0 fails
// with "Error in mnuAddr _click routine.".
void mnuAddreccol_Click(Context& ctx, CellSession& cell);
// "Multiply column" > "with a constant value": the constant, taken through its plain text (0.1
// multiplies as 0.1), × the target.
void mnuMultiplyconst_Click(Context& ctx, CellSession& cell);
// "with column": the source × the target.
void mnuMultiplycol_Click(Context& ctx, CellSession& cell);
// "with 1/column": 1 / source, as for "1/column ", × the target.
void mnuMultiplyreccol_Click(Context& ctx, CellSession& cell);
// "to weight: 1": asks for a first and a last row and adds 1 to their weights (an empty weight
// becomes "1"). A last row below the first, or a first row below 1, changes nothing.
void mnuAddweight1_Click(Context& ctx, CellSession& cell);

}  // namespace orvel
