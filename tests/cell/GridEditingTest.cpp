/*
 * Exercises editing of the two grids on the form: keys, clicks, the scans that count data, the row
 * and column commands, resizing and clearing. A key acts on the cell that Row and Col point at, so
 * the tests place the cursor first and check where it ends up. The last row is a spare one:
 * clicking it or pressing Enter at its end appends a row, while counting, deleting and emptying a
 * column leave it out. Headings and row numbers must survive the editing keys.
 */
#include "cell/GridEditing.h"

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "base/KeyCodes.h"
#include "cell/CellFixture.h"

namespace orvel {
namespace {

using GridEditing = test::CellTest;

TEST_F(GridEditing, KeysTypeIntoTheCurrentCellOfEitherGrid) {
    grid.setRow(2);
    grid.setCol(4);
    auto press = [&](int key) { Grid_KeyDown(w.ws, cell, key, vk::ShiftMask); };
    press(vk::Minus);
    press(vk::Digit0 + 1);
    press(vk::Comma);
    press(vk::Digit0 + 5);
    EXPECT_EQ(grid.cell(2, 4), "-1.5") << "Shift is not looked at";
    // A minus goes to the front of the text while digits and points go to the end, hence "--1.5".
    // Delete then takes away the first character and Backspace the last.
    press(vk::Subtract);
    EXPECT_EQ(grid.cell(2, 4), "--1.5");
    press(vk::Delete);
    EXPECT_EQ(grid.cell(2, 4), "-1.5");
    press(vk::Backspace);
    EXPECT_EQ(grid.cell(2, 4), "-1.");

    // The headings and the row numbers take no keys.
    grid.setRow(0);
    press(vk::Digit0 + 7);
    EXPECT_EQ(grid.cell(0, 4), "d /A");
    grid.setRow(5);
    grid.setCol(0);
    press(vk::Digit0 + 7);
    press(vk::Enter);
    EXPECT_EQ(grid.cell(5, 0), "5");
    EXPECT_EQ(grid.Col(), 0);

    // The standard grid has no minus keys.
    grid1.setRow(1);
    grid1.setCol(0);
    // The two minus keys do nothing here, so the cell collects 3, the point and 1.
    for (int key : {vk::Minus, vk::Numpad0 + 3, vk::Subtract, vk::Decimal, vk::Digit0 + 1})
        Grid1_KeyDown(w.ws, cell, key, 0);
    EXPECT_EQ(grid1.cell(1, 0), "3.1");
    grid1.setRow(0);
    Grid1_KeyDown(w.ws, cell, vk::Digit0, 0);
    EXPECT_EQ(grid1.cell(0, 0), "Theor. ");
}

TEST_F(GridEditing, EnterAndClicksMoveOnAndGrowTheGridsAtTheirEnd) {
    struct Case {
        const char* name;
        bool standard;  // the standard grid, else the data grid
        int row, col;
        std::function<void()> act;
        // Expected state afterwards. A grid loads with 20 rows, 0 to 19, so an append shows as 21
        // rows with row 20 as the new one.
        int rows, toRow, toCol;
    };
    auto enter = [&](bool standard) {
        // The flag is copied because the returned function runs after enter has returned; a
        // reference to the parameter would dangle.
        return [=, this] {
            standard ? Grid1_KeyDown(w.ws, cell, vk::Enter, 0)
                     : Grid_KeyDown(w.ws, cell, vk::Enter, 0);
        };
    };
    const Case cases[] = {
        {"data: Enter in column 5 goes to the next row", false, 3, 5, enter(false), 20, 4, 1},
        {"data: Enter in column 5 of the last row appends", false, 19, 5, enter(false), 21, 20, 1},
        {"data: Enter in column 2 moves right", false, 3, 2, enter(false), 20, 3, 3},
        {"data: Enter in column 2 of the last row appends", false, 19, 2, enter(false), 21, 20, 0},
        {"data: a click on the last row appends", false, 19, 3, [&] { grid_Click(w.ws, cell); }, 21,
         20, 0},
        {"data: a click above it does nothing", false, 18, 3, [&] { grid_Click(w.ws, cell); }, 20,
         18, 3},
        {"standard: Enter in column 0 moves right", true, 5, 0, enter(true), 20, 5, 1},
        {"standard: Enter in column 1 goes to the next row", true, 3, 1, enter(true), 20, 4, 0},
        {"standard: Enter in column 1 of the last row appends", true, 19, 1, enter(true), 21, 20,
         0},
        {"standard: a click on the last row appends, the cursor stays", true, 19, 1,
         [&] { Grid1_Click(w.ws, cell); }, 21, 19, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading restores the 20 rows the table counts from; a row appended by one case would
        // shift the next.
        Form_Load(w.ws, cell);
        Grid& g = c.standard ? grid1 : grid;
        // The grid not acted on must keep its cursor.
        Grid& other = c.standard ? grid : grid1;
        g.setRow(c.row);
        g.setCol(c.col);
        const int otherRow = other.Row(), otherCol = other.Col();
        c.act();
        EXPECT_EQ(g.Rows(), c.rows);
        EXPECT_EQ(g.Row(), c.toRow);
        EXPECT_EQ(g.Col(), c.toCol);
        EXPECT_EQ(other.Row(), otherRow);
        EXPECT_EQ(other.Col(), otherCol);
        // An appended data row carries its number; a standard row has none to carry.
        if (c.rows == 21) {
            EXPECT_EQ(g.cell(20, 0), c.standard ? "" : "20");
        }
    }
}

// numargrid gives the first free row, CountGridPeaks the number of leading rows with a positive
// position. For seven filled rows that is 8 and 7, both with the cursor in row 8. In a full grid
// of 20 rows they stop at row 19 and give 19 and 18.
TEST_F(GridEditing, TheScansFindTheEndOfTheDataAndLeaveTheCursorThere) {
    struct Case {
        const char* name;
        std::function<void(Grid&)> fill;
        std::int16_t numargrid;
        int numargridRow;
        std::int16_t peaks;
        int peaksRow;
    };
    auto rows = [](int n) {
        return [n](Grid& g) {
            for (int r = 1; r <= n; ++r)
                test::CellTest::Put(g, r, {"1", "0", "0", "2.5"});
        };
    };
    const Case cases[] = {
        {"seven rows, then an empty one", rows(7), 8, 8, 7, 8},
        {"h, k, l and position adding up to 0 are data",
         [](Grid& g) {
             // Row 2 adds up to -1 - 1 + 0 + 2 = 0. A scan that took a zero sum for an empty row
             // would stop there and give 2 instead of 4.
             Put(g, 1, {"1", "1", "0", "3"});
             Put(g, 2, {"-1", "-1", "0", "2"});
             Put(g, 3, {"0", "0", "2", "1.5"});
         },
         4, 4, 3, 4},
        {"every row holds data: the spare last row is not counted", rows(19), 19, 19, 18, 19},
        {"a zero position ends the peaks, not the data",
         [](Grid& g) {
             // The indices 1, 1, 0 keep row 2 among the data, so numargrid gives 3, while the zero
             // position ends the peak count at 1.
             Put(g, 1, {"1", "0", "0", "3"});
             Put(g, 2, {"1", "1", "0", "0"});
         },
         3, 3, 1, 2},
        {"a negative position",
         [](Grid& g) {
             // Data for numargrid, which moves on to 2, yet not a peak.
             Put(g, 1, {"", "", "", "-2"});
         },
         2, 2, 0, 1},
        {"a text",
         [](Grid& g) {
             Put(g, 1, {"", "", "", "abc"});
         },
         1, 1, 0, 1},
        {"an empty grid", [](Grid&) {}, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form_Load(w.ws, cell);
        c.fill(grid);
        // A value that no case expects, so it shows whether numargrid wrote to its argument.
        std::int16_t jcount = -7;
        numargrid(w.ws, cell, jcount);
        EXPECT_EQ(jcount, c.numargrid);
        EXPECT_EQ(grid.Row(), c.numargridRow);
        EXPECT_EQ(grid.Col(), 1);
        EXPECT_EQ(CountGridPeaks(w.ws, cell), c.peaks);
        EXPECT_EQ(grid.Row(), c.peaksRow);
        EXPECT_EQ(grid.Col(), 4);
    }

    // A grid of its heading row alone.
    grid.setRows(1);
    std::int16_t jcount = -7;
    numargrid(w.ws, cell, jcount);
    EXPECT_EQ(jcount, -7) << "the caller's value stays";
    EXPECT_EQ(LastLine(), "Error in numarGrid routine");
    // A grid without data rows gives -4, while a grid with empty rows gives 0, so the two can be
    // told apart.
    EXPECT_EQ(CountGridPeaks(w.ws, cell), -4);
}

TEST_F(GridEditing, CountGridPeaksLoadsTheFormFirst) {
    // Form_Load has not been called on this second world: the loaded flag and the heading must
    // come from CountGridPeaks itself.
    test::ScriptedWorld fresh;
    EXPECT_EQ(CountGridPeaks(fresh.ws, fresh.ws.cell), 0);
    EXPECT_TRUE(fresh.ws.cell.loaded);
    EXPECT_EQ(fresh.ws.cell.frmRefine.grid.cell(0, 4), "d /A");
}

TEST_F(GridEditing, DeleteRowMovesTheRowsBelowUpAndGrowsTheGrid) {
    // Puts the grid back to six rows: headings, A to D in rows 1 to 4 and a spare row 5.
    auto fill = [&] {
        Form_Load(w.ws, cell);
        grid.setRows(6);
        const char* names[] = {"A", "B", "C", "D"};
        for (int r = 1; r <= 4; ++r)
            Put(grid, r, {names[r - 1], "", "", names[r - 1], "1"});
    };
    fill();
    w.input.answer("2");
    delete_linie(w.ws, grid);
    EXPECT_EQ(w.input.asked.back().prompt, "Position in grid ?");
    EXPECT_EQ(w.input.asked.back().defaultAnswer, "1");
    EXPECT_EQ(w.input.asked.back().title, "Orvel v3.beta");
    ASSERT_EQ(grid.Rows(), 7);
    EXPECT_EQ(Column(grid, 1, 6), (std::vector<std::string>{"A", "C", "D", "", "", ""}));
    // The numbers belong to the places, not to the texts: after row 2 is deleted they still run
    // from 1 to 5, and the row added at the end has none.
    EXPECT_EQ(Column(grid, 0, 6), (std::vector<std::string>{"1", "2", "3", "4", "5", ""}));

    // The last data row, above the spare one, can be deleted too (the graph's export leaves its
    // last peak there).
    fill();
    w.input.answer("4");
    delete_linie(w.ws, grid);
    EXPECT_EQ(Column(grid, 1, 5), (std::vector<std::string>{"A", "B", "C", "", ""}));

    // Row 0 holds the headings, 5 is the spare row and 6 lies past the end.
    for (const char* refused : {"0", "5", "6"}) {
        SCOPED_TRACE(refused);
        fill();
        w.input.answer(refused);
        delete_linie(w.ws, grid);
        EXPECT_EQ(grid.Rows(), 6);
        EXPECT_EQ(Column(grid, 1, 4), (std::vector<std::string>{"A", "B", "C", "D"}));
    }
    const std::string before = w.pad();
    w.input.answer("");  // Cancel
    delete_linie(w.ws, grid);
    EXPECT_EQ(w.pad(), before + "Error, mnuDeleteRow routine ...\r\n");
}

// Inserting at 1 blanks row 1, moves A to row 2 and B to row 3, and grows the grid from 6 to 7
// rows so that nothing falls off the end.
TEST_F(GridEditing, InsertRowEmptiesItsRowAndMovesTheRestDown) {
    grid.setRows(6);
    Put(grid, 1, {"A", "1", "2", "3", "4"});
    Put(grid, 2, {"B"});
    w.input.answer("1");
    insert_linie(w.ws, grid);
    ASSERT_EQ(grid.Rows(), 7);
    EXPECT_EQ(RowText(grid, 1), "||||");
    EXPECT_EQ(RowText(grid, 2), "A|1|2|3|4");
    EXPECT_EQ(grid.cell(3, 1), "B");
    EXPECT_EQ(grid.cell(6, 0), "") << "the new last row has no number";

    const std::string before = w.pad();
    w.input.answer("");  // Cancel ends it without a word
    insert_linie(w.ws, grid);
    EXPECT_EQ(grid.Rows(), 7);
    EXPECT_EQ(w.pad(), before);
}

TEST_F(GridEditing, DeleteColumnEmptiesOneColumnButTheSpareRow) {
    for (int r = 1; r <= 19; ++r)
        Put(grid, r, {"1", "2", "3", "4", "5"});
    // Just columns 1 to 5 can be emptied; numbers outside that range leave the cells alone.
    for (const char* nothing : {"0", "6", "-1"}) {
        w.input.answer(nothing);
        delete_column(w.ws, grid);
    }
    EXPECT_EQ(RowText(grid, 5), "1|2|3|4|5");
    w.input.answer("4");
    delete_column(w.ws, grid);
    EXPECT_EQ(w.input.asked.back().prompt,
              "Which column you want to delete ? (1 is H). Warning: no UNDO available ");
    EXPECT_EQ(RowText(grid, 1), "1|2|3||5");
    EXPECT_EQ(RowText(grid, 18), "1|2|3||5");
    EXPECT_EQ(RowText(grid, 19), "1|2|3|4|5");
    w.input.answer("x");
    delete_column(w.ws, grid);
    EXPECT_EQ(LastLine(), "Error, mnuDeleteColumn routine ...");
}

// The answer counts data rows and the headings come on top, so 30 gives 31 rows. 4 is below the
// minimum of 5 and leaves the 20 rows as they were.
TEST_F(GridEditing, SetTheNumberOfRowsKeepsTheRowsItLeaves) {
    grid.setCell(5, 4, "x");
    grid.setCell(19, 4, "y");
    w.input.answer("4");
    mnuSetDataRows_Click(w.ws, cell);
    EXPECT_EQ(w.input.asked.back().prompt, "How many data rows you want ?");
    EXPECT_EQ(w.input.asked.back().defaultAnswer, "100");
    EXPECT_EQ(LastLine(), "Accepted value, at least 5...");
    EXPECT_EQ(grid.Rows(), 20);

    w.input.answer("30");
    mnuSetDataRows_Click(w.ws, cell);
    ASSERT_EQ(grid.Rows(), 31);
    EXPECT_EQ(grid.cell(30, 0), "30");
    EXPECT_EQ(grid.cell(5, 4), "x");
    EXPECT_EQ(grid.cell(19, 4), "y");

    // Shrinking to 11 rows drops rows 11 to 19. Growing again brings back row 19 without its "y".
    w.input.answer("10");
    mnuSetDataRows_Click(w.ws, cell);
    EXPECT_EQ(grid.Rows(), 11);
    w.input.answer("20");
    mnuSetDataRows_Click(w.ws, cell);
    EXPECT_EQ(grid.cell(19, 4), "") << "rows cut off lost their texts";
}

// Clearing the data grid also sets it to 100 rows, numbered up to 99; the standard grid keeps its
// 20.
TEST_F(GridEditing, ClearingKeepsTheHeadings) {
    grid.setCell(0, 4, "2 theta");
    for (int r = 1; r <= 19; ++r)
        Put(grid, r, {"1", "1", "1", "20", "7"});
    mnuErase_Click(w.ws, cell);
    ASSERT_EQ(grid.Rows(), 100);
    EXPECT_EQ(grid.cell(0, 4), "2 theta");
    EXPECT_EQ(grid.cell(99, 0), "99");
    EXPECT_EQ(RowText(grid, 1), "||||");

    grid1.setCell(3, 0, "3.135");
    grid1.setCell(19, 1, "3.137");
    mnuClearStd_Click(w.ws, cell);
    EXPECT_EQ(grid1.Rows(), 20);
    EXPECT_EQ(grid1.cell(3, 0), "");
    EXPECT_EQ(grid1.cell(19, 1), "");
    EXPECT_EQ(grid1.cell(0, 1), "Obs.");
}

}  // namespace
}  // namespace orvel
