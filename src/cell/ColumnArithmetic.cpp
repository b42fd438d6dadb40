/*
 * Six column commands share one routine, Operate, and differ only in a constant Operation record
 * that sets the prompt, the kind of operand, adding or multiplying, the number format and the
 * failure line. The handlers just pair a record with the data grid. The weight command stands
 * apart, with a row range asked from the user. All of them write cell by cell inside Trap, with no
 * undo of rows already written.
 */
#include "cell/ColumnArithmetic.h"

#include <cstdint>
#include <string>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Grid.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "cell/CellForm.h"

namespace orvel {

namespace {

enum class Operand { Constant, Column, Reciprocal };

struct Operation {
    const char* prompt;  // the second input box; its default answer is "1"
    Operand operand;
    // False adds. The flag also decides how strictly a source column is read and when the target
    // column is checked.
    bool multiply;
    const char* mask;
    const char* failureLine;  // null: a failure ends the command silently
};

constexpr const char* kTargetPrompt = "Insert the data column you want to modify (H is in 1) :";
constexpr const char* kMultiplyPrompt =
    "Insert the number of column you want to multiply with (attention, data may be unusable "
    "after this operation) :";

// This mask asks for at least two decimals, the others for at least four, and all allow five: a
// sum of 2.5 is written as 2.50 here and as 2.5000 by the other additions.
constexpr Operation kAddConstant{
    "Insert the value to add (attention, data may be unusable after this operation) :",
    Operand::Constant, false, "####0.00###", nullptr};
constexpr Operation kAddColumn{
    "Insert the number of column you want to add (attention, data may be unusable after this "
    "operation) :",
    Operand::Column, false, "####0.0000#", nullptr};
constexpr Operation kAddReciprocal{
    "Insert the number of column you want to add as 1/column (attention, data may be unusable "
    "after this operation) :",
    Operand::Reciprocal, false, "####0.0000#", "Error in mnuAddr _click routine."};
constexpr Operation kMultiplyConstant{
    "Insert the value you want to multiply with (attention, data may be unusable after this "
    "operation) :",
    Operand::Constant, true, "####0.0000#", "Error in mnuMultiplyconst _click routine."};
constexpr Operation kMultiplyColumn{kMultiplyPrompt, Operand::Column, true, "####0.0000#",
                                    "Error in mnuMultiply _click routine."};
constexpr Operation kMultiplyReciprocal{kMultiplyPrompt, Operand::Reciprocal, true, "####0.0000#",
                                        "Error in mnuMultiply _click routine."};

// Column 0 is refused, which keeps the row numbers out of reach of the arithmetic.
bool IsGridColumn(int c) {
    return c >= datagrid::kH && c <= datagrid::kWeight;
}

// An answer that is no number raises an error, so calls belong inside a Trap; the 16-bit type also
// limits the range of rows and columns.
std::int16_t AskWhole(Context& ctx, const char* prompt, const char* defaultAnswer) {
    return StrictNumberFromText<std::int16_t>(AskInput(ctx, prompt, defaultAnswer));
}

void Operate(Context& ctx, Grid& g, const Operation& op) {
    Trap(
        [&] {
            // The default answer 4 is the position column.
            const int t = AskWhole(ctx, kTargetPrompt, "4");
            double constant = 0;
            int s = t;  // the column whose first empty cell ends the rows
            if (op.operand == Operand::Constant) {
                // Adding tests the column before asking for the value.
                if (!op.multiply && !IsGridColumn(t)) return;
                // The constant is taken as typed, every digit of it: 0.1 is 0.1 and 1000.12345
                // is not its single-precision neighbour 1000.12347.
                constant = StrictNumberFromText<double>(AskInput(ctx, op.prompt, "1"));
            } else {
                s = AskWhole(ctx, op.prompt, "1");
            }
            // Both columns are checked before the first write. They may be the same one: adding
            // column 4 to itself doubles it, since each row's source is read before its target is
            // written.
            if (!IsGridColumn(t) || !IsGridColumn(s)) return;

            // Parsed once for all rows, and before any cell is changed.
            const ParsedMask mask(op.mask);
            for (int r = 1; r < g.Rows(); ++r) {
                const std::string& source = g.cell(r, s);
                // An empty source cell is the normal end of the data, so the command returns
                // without its failure line. With a constant, s equals t and the target column
                // itself marks the end.
                if (source.empty()) return;
                double value = constant;
                if (op.operand == Operand::Column) {
                    // Adding takes the source as a number as a whole; multiplying its prefix.
                    value = op.multiply ? ParseNumberPrefix(source)
                                        : StrictNumberFromText<double>(source);
                } else if (op.operand == Operand::Reciprocal) {
                    // Writing the quotient as text and reading it back limits it to the digits
                    // NumberText gives, so 4 yields 0.25. A source of 0 makes the division fail
                    // and leads to the failure line.
                    value = StrictNumberFromText<double>(
                        NumberText(checkedDiv(1, ParseNumberPrefix(source))));
                    // Ends the multiplication before a reciprocal that reads as 0 can wipe out the
                    // target. Adding needs no such stop, as 0 changes no value.
                    if (op.multiply && value == 0) return;
                }
                // A target without a leading number counts as 0: adding then writes the operand
                // alone, and multiplying writes zero.
                const double target = ParseNumberPrefix(g.cell(r, t));
                g.setCell(r, t,
                          FormatWithMask(op.multiply ? value * target : value + target, mask));
            }
        },
        [&](const OrvelError&) {
            // Rows finished before the failure stay changed, whether or not a line is reported.
            if (op.failureLine) AppendToReportPad(ctx, op.failureLine);
        });
}

}  // namespace

// Takes the grid itself, unlike the other commands, so the caller decides which grid is changed.
void AddToColumn(Context& ctx, Grid& grid) {
    Operate(ctx, grid, kAddConstant);
}

void mnuAddcol_Click(Context& ctx, CellSession& cell) {
    Operate(ctx, cell.frmRefine.grid, kAddColumn);
}

void mnuAddreccol_Click(Context& ctx, CellSession& cell) {
    Operate(ctx, cell.frmRefine.grid, kAddReciprocal);
}

void mnuMultiplyconst_Click(Context& ctx, CellSession& cell) {
    Operate(ctx, cell.frmRefine.grid, kMultiplyConstant);
}

void mnuMultiplycol_Click(Context& ctx, CellSession& cell) {
    Operate(ctx, cell.frmRefine.grid, kMultiplyColumn);
}

void mnuMultiplyreccol_Click(Context& ctx, CellSession& cell) {
    Operate(ctx, cell.frmRefine.grid, kMultiplyReciprocal);
}

void mnuAddweight1_Click(Context& ctx, CellSession& cell) {
    Grid& g = cell.frmRefine.grid;
    Trap(
        [&] {
            // Both answers are read before any weight changes, so a cancelled second box leaves
            // the grid as it was.
            const int first = AskWhole(ctx, "Input the starting row", "1");
            const int last = AskWhole(ctx, "Input the ending row", "99");
            // Leaves through the Trap, whose handler does nothing, so an unusable range ends
            // without a message. A range of one row, with last equal to first, is accepted.
            if (last < first || first < 1) Raise(err::SilentStop);
            // An ending row beyond the grid ends the command after its last row.
            for (int r = first; r <= last; ++r)
                g.setCell(r, datagrid::kWeight,
                          NumberText(ParseNumberPrefix(g.cell(r, datagrid::kWeight)) + 1));
        },
        [](const OrvelError&) {});
}

}  // namespace orvel
