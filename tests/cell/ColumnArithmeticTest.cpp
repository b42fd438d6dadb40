/*
 * Runs the commands that add to or multiply a grid column and compares the texts they leave in
 * columns 4 and 5 with expected ones. The first test walks a table: a new scripted world is
 * loaded, the columns filled, the answers queued and the command run, after which both columns and
 * the report pad are checked. Answers must be queued before a command starts, because it asks for
 * them while it runs. Two further tests look at the questions themselves and at a row range that
 * passes the end of the grid.
 */
#include "cell/ColumnArithmetic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Grid.h"
#include "cell/CellForm.h"
#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using Texts = std::vector<std::string>;

// AddToColumn takes a grid where the other commands take a session, so this wrapper gives it the
// signature that Case::run needs and fixes the target to the data grid.
void mnuAddconst(Context& ctx, CellSession& cell) {
    AddToColumn(ctx, cell.frmRefine.grid);
}

// Columns 4 and 5 of rows 1 to 5, before and after one command.
struct Case {
    const char* what;
    void (*run)(Context&, CellSession&);
    // Handed out in the order of the questions: {"4", "5"} means target 4 and source 5 for a
    // column command, but first and last row for the weights.
    Texts answers;
    // Short lists are allowed here: rows past the end of a list keep what Form_Load left in them.
    Texts position, weight;             // before
    // These need five entries, since Column returns five texts and the vectors are compared whole.
    Texts positionAfter, weightAfter;   // after
    // Left out of a case, it stays empty, and the command must then write nothing to the pad.
    std::vector<std::string> pad = {};  // the lines the command writes
};

Texts Column(const Grid& g, int col) {
    Texts t;
    for (int r = 1; r <= 5; ++r)
        t.push_back(g.cell(r, col));
    return t;
}

void Fill(Grid& g, int col, const Texts& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        g.setCell(static_cast<int>(i) + 1, col, texts[i]);
}

// The number format shows which rows a command rewrote. Targets 8 and 3 with reciprocal factors
// from 4 and 0.5 become 2.0000 and 6.0000, whereas a 3 whose source is 0 stays "3". In the weights
// case "", "1" and "x" become 1, 2 and 1, so an empty or unreadable weight counts as 0.
TEST(ColumnArithmetic, TheColumnCommands) {
    const char* kAddr = "Error in mnuAddr _click routine.";
    const char* kMultiply = "Error in mnuMultiply _click routine.";
    const char* kMultiplyConst = "Error in mnuMultiplyconst _click routine.";
    const Texts none(5);
    // clang-format off
    const Case cases[] = {
        {"a constant, up to the first empty target cell", mnuAddconst, {"4", "0.5"},
         {"1", "2", "", "7", ""}, none, {"1.50", "2.50", "", "7", ""}, none},
        {"a constant keeps every digit typed", mnuAddconst, {"4", "1000.12345"},
         {"1"}, none, {"1001.12345", "", "", "", ""}, none},
        {"a constant on a fresh column changes nothing", mnuAddconst, {"4", "0.5"},
         none, none, none, none},
        {"a constant to column 6: no second question", mnuAddconst, {"6"},
         {"1"}, none, {"1", "", "", "", ""}, none},
        {"a column, up to its first empty cell", mnuAddcol_Click, {"4", "5"},
         {"10", "20", "30"}, {"2", "3", "", "4"},
         {"12.0000", "23.0000", "30", "", ""}, {"2", "3", "", "4", ""}},
        {"a column to itself doubles it", mnuAddcol_Click, {"4", "4"},
         {"1.5", "2.25"}, none, {"3.0000", "4.5000", "", "", ""}, none},
        {"a source that is not a number ends it quietly", mnuAddcol_Click, {"4", "5"},
         {"1", "1"}, {"2", "x"}, {"3.0000", "1", "", "", ""}, {"2", "x", "", "", ""}},
        {"column 0", mnuAddcol_Click, {"0", "5"},
         {"1"}, {"2"}, {"1", "", "", "", ""}, {"2", "", "", "", ""}},
        {"a reciprocal column", mnuAddreccol_Click, {"4", "5"},
         {"1", "1", "1"}, {"2", "4"}, {"1.5000", "1.2500", "1", "", ""}, {"2", "4", "", "", ""}},
        {"a reciprocal of 0 fails after the rows before it", mnuAddreccol_Click, {"4", "5"},
         {"1", "1"}, {"2", "0"}, {"1.5000", "1", "", "", ""}, {"2", "0", "", "", ""}, {kAddr}},
        {"Cancel of the source column", mnuAddreccol_Click, {"4", ""},
         {"1"}, {"2"}, {"1", "", "", "", ""}, {"2", "", "", "", ""}, {kAddr}},
        {"a factor, up to the first empty target cell", mnuMultiplyconst_Click, {"4", "2"},
         {"1.5", "2", "", "3"}, none, {"3.0000", "4.0000", "", "3", ""}, none},
        {"a factor of 0.1 is 0.1, not its single-precision neighbour", mnuMultiplyconst_Click,
         {"4", "0.1"}, {"100000"}, none, {"10000.0000", "", "", "", ""}, none},
        {"a factor that is not a number", mnuMultiplyconst_Click, {"4", "two"},
         {"1"}, none, {"1", "", "", "", ""}, none, {kMultiplyConst}},
        {"a factor for column 6 is asked first", mnuMultiplyconst_Click, {"6", "2"},
         {"1"}, none, {"1", "", "", "", ""}, none},
        {"a column as factor", mnuMultiplycol_Click, {"4", "5"},
         {"3", "5"}, {"2", ""}, {"6.0000", "5", "", "", ""}, {"2", "", "", "", ""}},
        {"Cancel of the target column", mnuMultiplycol_Click, {""},
         {"3"}, none, {"3", "", "", "", ""}, none, {kMultiply}},
        {"a reciprocal column as factor", mnuMultiplyreccol_Click, {"4", "5"},
         {"8", "3"}, {"4", "0.5"}, {"2.0000", "6.0000", "", "", ""}, {"4", "0.5", "", "", ""}},
        {"a reciprocal factor of 0", mnuMultiplyreccol_Click, {"4", "5"},
         {"8", "3"}, {"4", "0"}, {"2.0000", "3", "", "", ""}, {"4", "0", "", "", ""}, {kMultiply}},
        {"1 added to the weights of rows 3 to 5", mnuAddweight1_Click, {"3", "5"},
         none, {"", "", "", "1", "x"}, none, {"", "", "1", "2", "1"}},
        {"a starting row 0", mnuAddweight1_Click, {"0", "5"}, none, none, none, none},
        {"an ending row below the starting row", mnuAddweight1_Click, {"5", "3"},
         none, none, none, none},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world per case keeps the answers, pad lines and grid texts of one case from reaching
        // the next.
        test::ScriptedWorld w;
        CellSession& cell = w.ws.cell;
        Form_Load(w.ws, cell);
        Grid& g = cell.frmRefine.grid;
        Fill(g, 4, c.position);
        Fill(g, 5, c.weight);
        for (const std::string& a : c.answers)
            w.input.answer(a);
        c.run(w.ws, cell);
        EXPECT_EQ(Column(g, 4), c.positionAfter);
        EXPECT_EQ(Column(g, 5), c.weightAfter);
        EXPECT_EQ(test::CrLfLines(w.pad()), c.pad);
    }
}

TEST(ColumnArithmetic, TheQuestionsOfAColumnCommand) {
    test::ScriptedWorld w;
    Form_Load(w.ws, w.ws.cell);
    w.input.answer("4");
    w.input.answer("5");
    mnuMultiplycol_Click(w.ws, w.ws.cell);
    // Stops the test before asked[0] and asked[1] are read if fewer questions came.
    ASSERT_EQ(w.input.asked.size(), 2u);
    EXPECT_EQ(w.input.asked[0].prompt, "Insert the data column you want to modify (H is in 1) :");
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "4");
    EXPECT_EQ(w.input.asked[1].prompt,
              "Insert the number of column you want to multiply with (attention, data may be "
              "unusable after this operation) :");
    EXPECT_EQ(w.input.asked[1].defaultAnswer, "1");
    EXPECT_EQ(w.input.asked[1].title, "Orvel v3.beta");
}

// Twenty rows with the headings in row 0 make 19 the last row. Of the requested 18 to 25 just rows
// 18 and 19 get a weight; the grid does not grow and no error line appears.
TEST(ColumnArithmetic, WeightsBeyondTheLastRowEndWithIt) {
    test::ScriptedWorld w;
    Form_Load(w.ws, w.ws.cell);
    Grid& g = w.ws.cell.frmRefine.grid;
    w.input.answer("18");
    w.input.answer("25");
    mnuAddweight1_Click(w.ws, w.ws.cell);
    EXPECT_EQ(g.Rows(), 20);
    EXPECT_EQ(g.cell(18, 5), "1");
    EXPECT_EQ(g.cell(19, 5), "1");
    EXPECT_EQ(w.pad(), "");
}

}  // namespace
}  // namespace orvel
