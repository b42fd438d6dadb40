/*
 * Checks the grid's sizes, cursor, cell texts and column widths, the events it sends to its
 * observer, and the editing keys applied to a cell's text. The contract test runs a table of
 * operations, each on a new grid, and compares the error and the whole resulting state. The
 * observer test depends on the exact order of events, and the key test carries one text through a
 * sequence of presses.
 */
#include "base/Grid.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/KeyCodes.h"
#include "support/ErrorOf.h"

namespace orvel {
namespace {

using test::errorOf;

// The grid's contract: rows and columns count the fixed ones, the cursor stays inside, and
// everything outside the grid fails with subscript out of range (9).
TEST(GridContract, RowsCursorAndCells) {
    struct Case {
        const char* name;
        std::function<void(Grid&)> op;
        int error;  // raised by the last step of op
        // The state expected afterwards, also when the operation fails: a refused call must leave
        // sizes and cursor as they were.
        int rows, cols, row, col;
        std::function<bool(const Grid&)> holds;
    };
    auto any = [](const Grid&) { return true; };
    const std::vector<Case> cases = {
        {"grown rows are empty, the old keep their texts",
         [](Grid& g) {
             g.setCell(19, 1, "x");
             g.setRows(25);
         },
         0, 25, 6, 0, 0,
         [](const Grid& g) { return g.cell(19, 1) == "x" && g.cell(24, 1).empty(); }},
        {"rows cut off lose their texts",
         [](Grid& g) {
             // Shrinking to 5 rows and growing back to 20 shows that row 10 is really emptied and
             // not just out of sight.
             g.setCell(10, 1, "x");
             g.setRows(5);
             g.setRows(20);
         },
         0, 20, 6, 0, 0, [](const Grid& g) { return g.cell(10, 1).empty(); }},
        {"a cursor below the new end goes to the last row",
         [](Grid& g) {
             // The cursor row 19 no longer exists among 10 rows and is moved to 9; the column is
             // untouched.
             g.setRow(19);
             g.setCol(3);
             g.setRows(10);
         },
         0, 10, 6, 9, 3, any},
        {"the heading row alone keeps its texts",
         [](Grid& g) {
             g.setCell(0, 4, "2 theta");
             g.setRows(1);
         },
         0, 1, 6, 0, 0, [](const Grid& g) { return g.cell(0, 4) == "2 theta"; }},
        {"no row at all", [](Grid& g) { g.setRows(0); }, 9, 20, 6, 0, 0, any},
        {"fewer rows than the fixed ones",
         [](Grid& g) {
             // This grid has two fixed rows, so one row is too few and the call fails, leaving all
             // five.
             g = Grid(5, 3, 2, 1);
             g.setRows(1);
         },
         9, 5, 3, 0, 0, any},
        {"Row beyond Rows − 1", [](Grid& g) { g.setRow(20); }, 9, 20, 6, 0, 0, any},
        {"the last row is Rows − 1", [](Grid& g) { g.setRow(19); }, 0, 20, 6, 19, 0, any},
        {"a negative Col", [](Grid& g) { g.setCol(-1); }, 9, 20, 6, 0, 0, any},
        {"Col beyond Cols − 1", [](Grid& g) { g.setCol(6); }, 9, 20, 6, 0, 0, any},
        {"Text is the current cell's",
         [](Grid& g) {
             g.setRow(3);
             g.setCol(2);
             g.setText("7");
         },
         0, 20, 6, 3, 2, [](const Grid& g) { return g.cell(3, 2) == "7" && g.Text() == "7"; }},
        {"a cell below the grid", [](Grid& g) { (void)g.cell(20, 0); }, 9, 20, 6, 0, 0, any},
        {"a cell right of the grid", [](Grid& g) { g.setCell(1, 6, "x"); }, 9, 20, 6, 0, 0, any},
        {"columns cut off move the cursor",
         [](Grid& g) {
             // Cutting to 3 columns moves the cursor from 5 to 2, and growing back to 6 neither
             // returns it nor restores the text.
             g.setCol(5);
             g.setCell(1, 4, "x");
             g.setCols(3);
             g.setCols(6);
         },
         0, 20, 6, 0, 2, [](const Grid& g) { return g.cell(1, 4).empty(); }},
        {"widths follow the columns",
         [](Grid& g) {
             // A width set earlier survives the change of columns, and the added ones start with a
             // width above zero.
             g.setColWidth(4, 961);
             g.setCols(8);
         },
         0, 20, 8, 0, 0, [](const Grid& g) { return g.colWidth(4) == 961 && g.colWidth(7) > 0; }},
        {"the width of a column the grid lacks", [](Grid& g) { g.setColWidth(6, 10); }, 9, 20, 6, 0,
         0, any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting grid of the cases: 20 rows and 6 columns, one of each fixed, so the valid
        // rows are 0 to 19 and the valid columns 0 to 5.
        Grid g(20, 6, 1, 1);
        // errorOf() gives 0 when nothing was raised, which is how the successful cases are
        // written.
        EXPECT_EQ(errorOf([&] { c.op(g); }), c.error);
        EXPECT_EQ(g.Rows(), c.rows);
        EXPECT_EQ(g.Cols(), c.cols);
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_EQ(g.Col(), c.col);
        EXPECT_TRUE(c.holds(g));
    }
}

// Writes each notification down as text, so that one comparison covers both which events came and
// their order.
struct Recorder : GridObserver {
    std::vector<std::string> events;
    void gridResized() override { events.push_back("resized"); }
    void cellChanged(int row, int col) override {
        events.push_back("cell " + std::to_string(row) + "," + std::to_string(col));
    }
    void cursorMoved() override { events.push_back("cursor"); }
    void widthsChanged() override { events.push_back("widths"); }
};

TEST(GridContract, TheObserverHearsEveryChangeAndStaysWithItsGrid) {
    Grid g(3, 2, 1, 0);
    Recorder seen;
    g.setObserver(&seen);
    g.setCell(1, 1, "a");
    g.setCell(1, 1, "a");  // the same text is no change
    g.setRow(2);
    // With two rows left the last is 1, so the cursor moves from 2 to 1, and that event follows
    // the resize.
    g.setRows(2);  // the cursor had to move
    EXPECT_EQ(seen.events, (std::vector<std::string>{"cell 1,1", "cursor", "resized", "cursor"}));

    // A copy takes the cells but not the observer; assigning keeps the target's observer.
    seen.events.clear();
    Grid copy(g);
    copy.setCell(1, 0, "b");
    EXPECT_TRUE(seen.events.empty());
    // Assigning replaces the contents wholesale, so size, widths and cursor are all announced to
    // the observer that stayed.
    g = Grid(5, 2, 1, 0);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"resized", "widths", "cursor"}));
    // The recorder is declared after the grid and destroyed before it, so the grid must let go of
    // the pointer first.
    g.setObserver(nullptr);
}

// The editing keys, applied one after another to one cell.
TEST(CellKeys, EditTheTextAsTheKeysSay) {
    struct Step {
        int key;
        std::string text;  // after the key
        bool handled;
    };
    // The text starts empty and is edited in place, so each step builds on the one before and its
    // expected text is the accumulated result.
    auto run = [](bool minusPrefixes, const std::vector<Step>& steps) {
        std::string text;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.key);
            EXPECT_EQ(ApplyCellKey(text, s.key, minusPrefixes), s.handled);
            EXPECT_EQ(text, s.text);
        }
    };
    // Backspace takes the last character and Delete the first. A minus goes to the front wherever
    // typing stands, and a comma becomes a point. Whether the result is a number is not checked,
    // hence "-1.9..". Keys that are not handled leave the text alone.
    run(true, {
                  {vk::Backspace, "", true},  // nothing to remove
                  {vk::Delete, "", true},
                  {vk::Minus, "-", true},
                  {vk::Digit0 + 1, "-1", true},
                  {vk::Comma, "-1.", true},
                  {vk::Digit0 + 5, "-1.5", true},
                  {vk::Subtract, "--1.5", true},  // every press adds one
                  {vk::Delete, "-1.5", true},
                  {vk::Backspace, "-1.", true},
                  {vk::Numpad0 + 9, "-1.9", true},
                  {vk::Decimal, "-1.9.", true},
                  {vk::Period, "-1.9..", true},
                  {vk::LetterA, "-1.9..", false},
                  {vk::Space, "-1.9..", false},
              });
    // Without the prefix rule both minus keys are reported as not handled and change nothing,
    // while digits still append.
    run(false, {
                   {vk::Digit0 + 2, "2", true},
                   {vk::Minus, "2", false},
                   {vk::Subtract, "2", false},
                   {vk::Numpad0, "20", true},
               });
}

}  // namespace
}  // namespace orvel
