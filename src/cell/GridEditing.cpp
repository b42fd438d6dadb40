/*
 * Handles keys, clicks and menu commands on the two grids of frmRefine, and scans the data grid
 * for the end of its peaks. The grid's own cursor (Row, Col) is shared state: Text and setText act
 * on the cell under it, the key handlers step it, and both scans move it and leave it where they
 * stop. Commands that add rows call setRows before they address the new row. The work runs inside
 * Trap, so an OrvelError ends the command there, with a report pad line or silently, and what was
 * already changed stays.
 */
#include "cell/GridEditing.h"

#include <string>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Grid.h"
#include "base/KeyCodes.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "cell/CellForm.h"

namespace orvel {

namespace {

bool OnLastRow(const Grid& g) {
    // Rows are counted from 0: with 100 rows the last is 99, the only one above 98.
    return g.Row() > g.Rows() - 2;
}

// A row appended below the last one, numbered in column 0, where the cursor goes.
void AppendNumberedRow(Grid& g) {
    g.setRows(g.Rows() + 1);
    g.setRow(g.Rows() - 1);
    g.setCol(datagrid::kRowNumber);
    g.setText(NumberText(g.Row()));
}

// A 16-bit whole number typed into an input box; Cancel and any other text fail.
int AskWholeNumber(Context& ctx, const std::string& prompt, const std::string& defaultAnswer) {
    return StrictNumberFromText<std::int16_t>(AskInput(ctx, prompt, defaultAnswer));
}

// The row asked by "Delete Row" and "Insert Row"; 0 when it is not one of 1 .. Rows − 2: any row
// but the last, the spare empty row below the data (after the graph's export the last peak stands
// in row Rows − 2).
int AskPosition(Context& ctx, const Grid& g) {
    const int p = AskWholeNumber(ctx, "Position in grid ?", "1");
    return p >= 1 && p <= g.Rows() - 2 ? p : 0;
}

// Column 0 is left out, so a moved row takes the number of the place it lands in.
void CopyRow(Grid& g, int from, int to) {
    for (int c = datagrid::kH; c <= datagrid::kWeight; ++c)
        g.setCell(to, c, g.cell(from, c));
}

}  // namespace

void grid_Click(Context& ctx, CellSession& cell) {
    Grid& g = cell.frmRefine.grid;
    Trap(
        [&] {
            if (OnLastRow(g)) AppendNumberedRow(g);
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, "Error in grid_Click routine..."); });
}

void Grid1_Click(Context& ctx, CellSession& cell) {
    Grid& g = cell.frmRefine.grid1;
    Trap(
        [&] {
            if (OnLastRow(g)) g.setRows(g.Rows() + 1);
        },
        [](const OrvelError&) {});
}

void Grid_KeyDown(Context& ctx, CellSession& cell, int keyCode, int shift) {
    Grid& g = cell.frmRefine.grid;
    Trap(
        [&] {
            if (g.Row() == 0 || g.Col() == datagrid::kRowNumber) return;
            if (keyCode == vk::Enter) {
                if (g.Col() == datagrid::kWeight) {
                    if (OnLastRow(g))
                        AppendNumberedRow(g);
                    else
                        g.setRow(g.Row() + 1);
                    g.setCol(datagrid::kH);
                } else {
                    g.setCol(g.Col() + 1);
                    grid_Click(ctx, cell);
                }
                return;
            }
            // The key works on a copy, written back only when ApplyCellKey returns true; the last
            // argument admits the minus keys.
            std::string text = g.Text();
            if (ApplyCellKey(text, keyCode, true)) g.setText(text);
        },
        [](const OrvelError&) {});
}

void Grid1_KeyDown(Context& ctx, CellSession& cell, int keyCode, int shift) {
    Grid& g = cell.frmRefine.grid1;
    Trap(
        [&] {
            if (g.Row() == 0) return;
            if (keyCode == vk::Enter) {
                if (g.Col() == 1) {
                    if (OnLastRow(g)) g.setRows(g.Rows() + 1);
                    g.setRow(g.Row() + 1);
                    g.setCol(0);
                } else {
                    g.setCol(1);
                }
                return;
            }
            std::string text = g.Text();
            if (ApplyCellKey(text, keyCode, false)) g.setText(text);
        },
        [](const OrvelError&) {});
}

void mnuErase_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    Grid& g = cell.frmRefine.grid;
    Trap(
        [&] {
            g.setRows(1);  // every data row goes with its texts; the headings stay
            ctx.ports.events.letRepaint();
            g.setRows(100);
            for (int r = 1; r < 100; ++r)
                g.setCell(r, datagrid::kRowNumber, NumberText(r));
            ctx.ports.events.letRepaint();
        },
        [](const OrvelError&) {});
}

void mnuClearStd_Click(Context& ctx, CellSession& cell) {
    Grid& g = cell.frmRefine.grid1;
    Trap(
        [&] {
            for (int r = 1; r < g.Rows(); ++r) {
                g.setCell(r, 0, "");
                g.setCell(r, 1, "");
            }
        },
        [&](const OrvelError& e) {
            AppendToReportPad(ctx, "error in mnuClearStd: " + e.description());
        });
}

void mnuSetDataRows_Click(Context& ctx, CellSession& cell) {
    Grid& g = cell.frmRefine.grid;
    Trap(
        [&] {
            const int n = AskWholeNumber(ctx, "How many data rows you want ?", "100");
            if (n < 5) Raise(err::InputCheck, "Accepted value, at least 5...");
            // One more than n, because the heading is row 0: an answer of 100 gives 101 rows. If
            // the grid shrinks, the rows beyond n go with their texts.
            g.setRows(n + 1);
            for (int row = 1; row <= n; ++row) {
                ctx.ports.events.letRepaint();
                g.setCell(row, datagrid::kRowNumber, NumberText(row));
            }
        },
        [&](const OrvelError& e) { AppendToReportPad(ctx, e.description()); });
}

void delete_column(Context& ctx, Grid& grid) {
    Trap(
        [&] {
            const int c = AskWholeNumber(
                ctx, "Which column you want to delete ? (1 is H). Warning: no UNDO available ",
                "1");
            if (c < datagrid::kH || c > datagrid::kWeight) return;
            for (int row = 1; row <= grid.Rows() - 2; ++row)
                grid.setCell(row, c, "");
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, "Error, mnuDeleteColumn routine ..."); });
}

void delete_linie(Context& ctx, Grid& grid) {
    Trap(
        [&] {
            const int p = AskPosition(ctx, grid);
            if (p == 0) return;
            grid.setRows(grid.Rows() + 1);
            // Runs downwards from p + 1 so that each row is read before it is overwritten. With 10
            // rows and p = 3 the grid now has 11, and rows 4 to 9 land in 3 to 8; row 9, the
            // former spare row, keeps its own contents.
            for (int r = p + 1; r <= grid.Rows() - 2; ++r)
                CopyRow(grid, r, r - 1);
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, "Error, mnuDeleteRow routine ..."); });
}

void insert_linie(Context& ctx, Grid& grid) {
    Trap(
        [&] {
            const int p = AskPosition(ctx, grid);
            if (p == 0) return;
            grid.setRows(grid.Rows() + 1);
            // Starts at the bottom because the other direction would spread row p over the rows
            // below it. With 10 rows and p = 3 the grid now has 11, and rows 9 to 3 land in 10 to
            // 4 before row p is emptied.
            for (int r = grid.Rows() - 2; r >= p; --r)
                CopyRow(grid, r, r + 1);
            for (int c = datagrid::kH; c <= datagrid::kWeight; ++c)
                grid.setCell(p, c, "");
        },
        [](const OrvelError&) {});
}

void numargrid(Context& ctx, CellSession& cell, std::int16_t& jcount) {
    EnsureLoaded(ctx, cell);
    Grid& g = cell.frmRefine.grid;
    Trap(
        [&] {
            // In a grid without row 1 this fails before jcount is touched.
            g.setRow(1);
            g.setCol(datagrid::kH);
            jcount = 1;
            while (g.Row() != g.Rows() - 1) {
                bool empty = true;
                // One nonzero value keeps the row, so a peak with a position but no indices still
                // counts. Three such rows give jcount = 4.
                for (int c = datagrid::kH; c <= datagrid::kPosition; ++c)
                    if (ParseNumberPrefix(g.cell(g.Row(), c)) != 0) empty = false;
                if (empty) break;
                jcount = toInt16(jcount + 1);
                g.setRow(g.Row() + 1);
                g.setCol(datagrid::kH);
            }
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, "Error in numarGrid routine"); });
}

std::int16_t CountGridPeaks(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    Grid& g = cell.frmRefine.grid;
    std::int16_t result = -4;
    std::int16_t i = 0;
    Trap(
        [&] {
            g.setRow(1);
            g.setCol(datagrid::kPosition);
            i = 1;
            // There are two ways out. With rows 1 to 3 all filled, i reaches 4, setRow(4) fails
            // and the handler's i − 2 gives 2, leaving out row 3; with row 3 empty the loop stops
            // at i = 3 and i − 1 gives the same 2.
            while (ParseNumberPrefix(g.Text()) > 0) {
                i = toInt16(i + 1);
                g.setRow(i);  // below the last row: the spare row is not counted
            }
            result = toInt16(i - 1);
        },
        [&](const OrvelError&) {
            // i is still 0 when row 1 itself is missing, and result then stays −4.
            if (i > 0) result = static_cast<std::int16_t>(i - 2);
        });
    return result;
}

}  // namespace orvel
