// Editing and bookkeeping of the unit-cell window's two grids: typing into a cell, growing a grid
// at its end, clearing, setting the number of rows, inserting and deleting rows, deleting a
// column, and the two scans that find where the peaks of the data grid end.
//
// The data grid keeps an empty spare row below its data: a click or Enter on the last row
// appends a fresh numbered row, and the end-of-data scans never count the last row. The commands
// that move rows move columns 1 to 5 only, so the row numbers of column 0 stay in place.
#pragma once

#include <cstdint>

namespace orvel {

struct Context;
struct CellSession;
class Grid;

// Click of the data grid: on the last row a numbered row is appended and the cursor goes to its
// column 0.
void grid_Click(Context& ctx, CellSession& cell);
// Click of the standard grid: on the last row a row is appended; the cursor stays.
void Grid1_Click(Context& ctx, CellSession& cell);

// A key pressed in the data grid (ignored in row 0 and column 0): the editing keys of
// ApplyCellKey with the minus keys, and Enter, which moves on (column 5 to column 1 of the next
// row, appending a row on the last; columns 1 to 4 one column right, then grid_Click).
void Grid_KeyDown(Context& ctx, CellSession& cell, int keyCode, int shift);
// A key pressed in the standard grid (ignored in row 0): the editing keys without the minus
// keys, and Enter (column 1 to column 0 of the next row, appending a row on the last; column 0
// to column 1).
void Grid1_KeyDown(Context& ctx, CellSession& cell, int keyCode, int shift);

// "Clear data grid": 99 numbered empty rows below the heading row, which keeps the data type.
void mnuErase_Click(Context& ctx, CellSession& cell);
// "Clear std. grid": every cell below the headings emptied; the row count stays.
void mnuClearStd_Click(Context& ctx, CellSession& cell);
// "Set the number of rows": asks for n (at least 5) and leaves rows 1 to n, numbered.
void mnuSetDataRows_Click(Context& ctx, CellSession& cell);

// "Delete column": asks for a column 1 to 5 and empties it in every row but the last.
void delete_column(Context& ctx, Grid& grid);
// "Delete Row": asks for a position p (1 <= p < Rows − 2); the rows below move up by one and the
// grid gains an empty unnumbered row at its end.
void delete_linie(Context& ctx, Grid& grid);
// "Insert Row": asks for a position p (1 <= p < Rows − 2); row p becomes empty, the rows from p
// move one down and the grid gains an unnumbered row at its end.
void insert_linie(Context& ctx, Grid& grid);

// The index of the first empty row of the data grid (jcount − 1 peaks): the first row whose h,
// k, l and position all read 0, or the last row. The cursor is left on that row, in column 1.
// When the grid has no data row, jcount keeps the caller's value.
void numargrid(Context& ctx, CellSession& cell, std::int16_t& jcount);
// The number of leading rows of the data grid whose position reads above 0, the spare last row
// never counted; −4 for a grid without a row 1. The cursor is left in column 4 of the row where
// counting stopped. Loads the window when needed.
std::int16_t CountGridPeaks(Context& ctx, CellSession& cell);

}  // namespace orvel
