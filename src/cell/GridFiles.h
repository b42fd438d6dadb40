// The unit-cell window's grids and plain text files: reflection lines and calibration pairs read
// into the grids, both grids written out, and a file read value by value into one column.
//
// Every import first skips the leading lines that File > "&Ignore..." set; the count lives only
// in that item's caption. Files are chosen in the shared file dialog; every step is logged on
// the report pad. Values are free-format items (blanks, commas and line ends separate them, a
// group may run over several lines). A value that is not a number or does not fit, a file that
// cannot be opened or written, or a group cut short by the end of the file writes one error
// line on the report pad; rows read and lines written before it stay.
#pragma once

#include <string>

namespace orvel {

struct Context;
struct CellSession;

inline constexpr const char* kGridFileError = "Unexpected error....";

// The lines an import skips, read from the caption of "&Ignore...": up to 14 characters 0, up to
// 18 characters 1, else the number after the caption's first 17 characters.
int SkipCountOf(const std::string& caption);

// "&Ignore...": asks how many lines to skip and sets the caption ("&Ignore : none", "&Ignore
// first line", "&Ignore the first N lines"); Cancel or a bad answer gives "&Ignore : none".
void mnuIgnore_Click(Context& ctx, CellSession& cell);

// "4 values on line" and "5 values on line": groups of h, k, l, position (and weight; without
// it the weight is "1"), appended from the first row without an h, each adding a row to the grid.
void mnuImportascii_Click(Context& ctx, CellSession& cell);
void mnuImport5_Click(Context& ctx, CellSession& cell);
// "Import calibration data": pairs of theoretical and observed values into the standard grid,
// from its first row without an observed value.
void mnuImportStd_Click(Context& ctx, CellSession& cell);

// "Export data grid to ascii file": a header line, then the rows down to the first without an h;
// each cell after the first right-aligned in 8 characters after a blank.
void mnuExport_Click(Context& ctx, CellSession& cell);
// "Export standard grid to ascii file": "theoretical    observed", then the rows down to the
// first without a theoretical value.
void mnuExportStdGridToAscii_Click(Context& ctx, CellSession& cell);

// "Input data in column" (data grid, columns 1 to 5) and "Input std. data in column" (standard
// grid, 1 theoretical, 2 observed): asks for the column and a step n (0 to 100), shows the
// file's values one by one until the user takes one as the first, writes it into row 1, then
// every (n + 1)-th value after it into the rows below.
void mnuReadColumn_Click(Context& ctx, CellSession& cell);
void mnuInputStdData_Click(Context& ctx, CellSession& cell);

}  // namespace orvel
