/*
 * Carries peaks both ways between the data grid and the graph window. One direction counts the
 * rows with numargrid, brings the positions to 2θ, copies the rows into the SimulatedPeaks table
 * and asks the graph to redraw; the other empties the grid, sets its data type and fills position
 * and weight from the curves. In both, the check for enough peaks comes before anything is
 * overwritten.
 */
#include "cell/PeakExchange.h"

#include <cstdint>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Grid.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "cell/CellForm.h"
#include "cell/DataType.h"
#include "cell/GridEditing.h"
#include "cell/UnitConversions.h"
#include "graph/GraphCurves.h"
#include "graph/GraphWindowLink.h"

namespace orvel {

namespace {

// Rounds a half to the even neighbour, 2.5 to 2 and 3.5 to 4; an empty cell reads as 0.
std::int16_t MillerIndex(const std::string& text) {
    return RoundHalfEven<std::int16_t>(ParseNumberPrefix(text));
}

}  // namespace

void mnuExportDataToGraphic_Click(Context& ctx, CellSession& cell, SimulatedPeaks& table,
                                  GraphWindowLink& graph) {
    EnsureLoaded(ctx, cell);
    const Grid& g = cell.frmRefine.grid;
    int stored = -1;  // rows copied into the table, once the copy has begun
    Trap(
        [&] {
            // numargrid leaves this 0 untouched when the grid has no data row, so the test below
            // catches that case as well as an empty row 1, which gives 1.
            std::int16_t firstEmpty = 0;
            numargrid(ctx, cell, firstEmpty);
            if (firstEmpty < 2) Raise(err::InputCheck, kNoPeaksToSend);
            int count = firstEmpty - 1;
            if (count > SimulatedPeaks::kCapacity) {
                count = SimulatedPeaks::kCapacity;
                AppendToReportPad(ctx, kOnlyFirstPeaksSent);
            }
            // The item is enabled while the positions are not 2θ, so a conversion that worked
            // shows in its being disabled. The grid itself is converted, and the loop below reads
            // the new cells.
            if (cell.frmRefine.menus.mnuChangeDataTo2thetaEnabled) {
                mnuChangeDataTo2theta_Click(ctx, cell);
                // A refused conversion has written its line; positions that are not 2θ would
                // stand as markers at the wrong angles, so nothing is sent.
                if (cell.frmRefine.menus.mnuChangeDataTo2thetaEnabled) return;
            }
            table.count = static_cast<std::int16_t>(count);
            graph.showGraphWindow();
            ctx.ports.events.letRepaint();
            table.ready = true;
            // From here a failure cuts the count to the rows finished: if row 7 of 10 fails, the
            // table keeps 6.
            stored = 0;
            for (int i = 1; i <= count; ++i) {
                SimulatedPeak p;
                p.h = MillerIndex(g.cell(i, datagrid::kH));
                p.k = MillerIndex(g.cell(i, datagrid::kK));
                p.l = MillerIndex(g.cell(i, datagrid::kL));
                p.twoTheta = toSingle(ParseNumberPrefix(g.cell(i, datagrid::kPosition)));
                p.intensity = toSingle(ParseNumberPrefix(g.cell(i, datagrid::kWeight)));
                table.entries[static_cast<std::size_t>(i)] = p;
                stored = i;
            }
            graph.mnuGraphRefresh_Click();
            ctx.ports.events.letRepaint();
        },
        [&](const OrvelError& e) {
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
            // Entries beyond the rows stored hold an earlier export's peaks: not counted.
            if (stored >= 0) table.count = static_cast<std::int16_t>(stored);
        });
}

void mnuExportUnitCell_Click(Context& ctx, CellSession& cell, GraphCurves& curves,
                             const std::function<void()>& showUnitCellWindow) {
    Trap(
        [&] {
            const int count = curves.peakCount;
            if (count < 2) Raise(err::InputCheck, kNoPeaksToSendToUnitCell);
            if (showUnitCellWindow) showUnitCellWindow();
            mnuErase_Click(ctx, cell);
            mnuSetDataType_Click(ctx, cell, 0);
            Grid& g = cell.frmRefine.grid;
            // Replaces the 100 rows mnuErase_Click left: 10 peaks give 12 rows, with the heading.
            // The scans for the end of the data need the empty row, since they never count the
            // last one.
            g.setRows(count + 2);  // one empty row below the peaks
            // The position gets three to five decimals, 28.4 becoming 28.400, and the intensity
            // one or two.
            const ParsedMask position("##0.000##"), intensity("#####0.0#");
            for (int i = 1; i <= count; ++i) {
                ctx.ports.events.letRepaint();
                g.setCell(i, datagrid::kPosition,
                          FormatWithMask(curves.x(GraphCurves::kPeakX, i), position));
                g.setCell(i, datagrid::kWeight,
                          FormatWithMask(curves.y(GraphCurves::kPeakY, i), intensity));
            }
        },
        [&](const OrvelError& e) {
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
        });
}

}  // namespace orvel
