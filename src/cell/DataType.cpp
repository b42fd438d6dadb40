/*
 * Declares what kind of data the position column holds, and sorts the peak rows by that column.
 * The two commands meet in the column's heading: setting the type writes it, and the sort reads
 * its first character to choose the direction or to refuse. Neither converts a position from one
 * type to another.
 */
#include "cell/DataType.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Grid.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "cell/CellForm.h"
#include "cell/GridEditing.h"

namespace orvel {

// Changes only the heading, the ticks, the enabled conversions and, for type 3, the radiation
// choice; the numbers in the column stay as they are.
void mnuSetDataType_Click(Context& ctx, CellSession& cell, std::int16_t index) {
    EnsureLoaded(ctx, cell);
    CellForm& f = cell.frmRefine;
    CellMenuStates& m = f.menus;
    Trap(
        [&] {
            // Cleared before the range check, so an index outside 0 to 3 leaves no type ticked,
            // keeps the old heading and ends with the report line.
            m.mnuSetDataTypeChecked.fill(false);
            if (index < 0 || index > 3) Raise(err::SubscriptOutOfRange);
            m.mnuSetDataTypeChecked[static_cast<std::size_t>(index)] = true;
            // All four conversions are enabled first, so nothing disabled by the previous type
            // lingers; the switch then takes away those that do not apply.
            m.mnuChangeDataTo2thetaEnabled = true;
            m.mnuChangeDataToThetaEnabled = true;
            m.mnuChangeDataToDEnabled = true;
            m.mnuChangeDataToEnergyEnabled = true;
            // setText writes to the current cell, so row and column must be set first. The current
            // cell stays on the heading afterwards.
            f.grid.setRow(0);
            f.grid.setCol(datagrid::kPosition);
            f.grid.setText(kDataTypeHeadings[static_cast<std::size_t>(index)]);
            // Type 0 keeps the changes to theta and D, type 1 those to 2theta and D, type 2
            // everything except D, and type 3 only D.
            switch (index) {
                case 0:
                    m.mnuChangeDataToEnergyEnabled = false;
                    m.mnuChangeDataTo2thetaEnabled = false;
                    break;
                case 1:
                    m.mnuChangeDataToEnergyEnabled = false;
                    m.mnuChangeDataToThetaEnabled = false;
                    break;
                case 2:
                    m.mnuChangeDataToDEnabled = false;
                    break;
                default:
                    m.mnuChangeDataToEnergyEnabled = false;
                    m.mnuChangeDataTo2thetaEnabled = false;
                    m.mnuChangeDataToThetaEnabled = false;
                    // Selecting the last radiation entry keeps the number in txt, which now serves
                    // as the detector angle, and enables the energy-dispersive least squares.
                    SelectRadiation(ctx, cell, kOtherRadiationEntry);
                    ctx.ports.events.letRepaint();
                    break;
            }
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, "error in mnuSetDataType routine..."); });
    ShowControls(cell);
}

namespace {

// One data row while the sort runs.
struct SortRecord {
    // The sort writes these narrowed values back, so fractional indices are rounded and positions
    // keep single precision only.
    std::int16_t h = 0, k = 0, l = 0;
    float position = 0, weight = 0;
};

// Ties go to the even number: 1.5 and 2.5 both become 2. A blank index becomes 0 and appears as 0
// after the sort.
std::int16_t IndexOf(const std::string& text) {
    return RoundHalfEven<std::int16_t>(ParseNumberPrefix(text));
}

}  // namespace

void mnuSortData_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    Grid& g = cell.frmRefine.grid;
    // The busy cursor has to be taken back on both ways out, in the error handler and after a
    // successful run.
    SetBusyCursor(ctx, true);
    const bool done = Trap(
        [&] {
            std::int16_t jcount = 0;
            numargrid(ctx, cell, jcount);
            // jcount is one more than the number of data rows: 11 means rows 1 to 10. Fewer than
            // two rows leave nothing to order.
            const int n = jcount - 1;
            if (n < 2)
                Raise(err::InputCheck, "Trying to order the lines: there is nothing to do...");
            // The data rows, the empty row after them and every row below stay.
            g.setRows(std::max({n + 2, 25, g.Rows()}));

            // The rows are copied out first because the sorted order is written over the same
            // cells; record r - 1 holds row r.
            std::vector<SortRecord> records(static_cast<std::size_t>(n));
            for (int r = 1; r <= n; ++r) {
                SortRecord& s = records[static_cast<std::size_t>(r - 1)];
                s.h = IndexOf(g.cell(r, datagrid::kH));
                s.k = IndexOf(g.cell(r, datagrid::kK));
                s.l = IndexOf(g.cell(r, datagrid::kL));
                s.position = toSingle(ParseNumberPrefix(g.cell(r, datagrid::kPosition)));
                s.weight = toSingle(ParseNumberPrefix(g.cell(r, datagrid::kWeight)));
            }
            // Ascending positions; rows of equal position keep their order.
            std::stable_sort(
                records.begin(), records.end(),
                [](const SortRecord& a, const SortRecord& b) { return a.position < b.position; });

            // Tested before the first cell is written, so an empty heading or another data type
            // leaves the rows' texts as they were.
            const std::string& heading = g.cell(0, datagrid::kPosition);
            const char kind = heading.empty() ? '\0' : heading[0];
            if (kind != '2' && kind != 't' && kind != 'd')
                Raise(err::InputCheck, "Sorry, not available here...");
            // For d the records fill the grid from the bottom: sorted values 1.2, 2.0 and 3.5 go
            // to rows 3, 2 and 1. Column 0 is not written, so the row numbers stay in sequence.
            for (int r = 1; r <= n; ++r) {
                // d-spacings run from the largest down: again the smallest angle first.
                const int row = kind == 'd' ? n + 1 - r : r;
                const SortRecord& s = records[static_cast<std::size_t>(r - 1)];
                g.setCell(row, datagrid::kH, NumberText(s.h));
                g.setCell(row, datagrid::kK, NumberText(s.k));
                g.setCell(row, datagrid::kL, NumberText(s.l));
                g.setCell(row, datagrid::kPosition, NumberText(s.position));
                g.setCell(row, datagrid::kWeight, NumberText(s.weight));
            }
        },
        [&](const OrvelError& e) {
            // The cursor is restored before the message box opens, so the user does not answer it
            // under a busy cursor. Errors other than the input checks end the sort without a
            // message.
            SetBusyCursor(ctx, false);
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
        });
    if (done) SetBusyCursor(ctx, false);
}

}  // namespace orvel
