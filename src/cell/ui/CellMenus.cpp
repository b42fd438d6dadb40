/*
 * Joins the unit-cell window to the main window's menu and to the graph window, leaving the work
 * to the command functions. ConnectCellMenus must run first, because ConnectPeakExchange needs the
 * window it returns.
 */
#include "cell/ui/CellMenus.h"

#include <QAction>
#include <QWidget>

#include "base/Context.h"
#include "base/ReportPad.h"
#include "cell/CellForm.h"
#include "cell/PeakExchange.h"
#include "cell/ui/FrmRefine.h"
#include "graph/GraphCurves.h"
#include "graph/GraphForm.h"
#include "graph/GraphWindowLink.h"
#include "platform/qt/MainWindowLink.h"

namespace orvel {

FrmRefine& ConnectCellMenus(MainWindowLink& main, Context& ctx, CellSession& cell) {
    auto* window = new FrmRefine(ctx, cell, main.mainWidget());
    // The window is the context object of the connection, so Qt drops the connection when the
    // window is destroyed and the captured pointer is not used afterwards.
    if (QAction* a = main.menuAction("mnuRefine"))
        QObject::connect(a, &QAction::triggered, window,
                         [&ctx, window] { mnuRefine_Click(ctx, *window); });
    return *window;
}

void mnuRefine_Click(Context& ctx, FrmRefine& window) {
    AppendToReportPad(ctx, "Refine cell routine...");
    window.showWindow();
}

void ConnectPeakExchange(FrmRefine& window, Context& ctx, CellSession& cell, GraphSession& graph,
                         GraphForm& graphForm, GraphWindowLink& graphWindow) {
    if (QAction* a = window.menuAction("mnuExportDataToGraphic"))
        QObject::connect(a, &QAction::triggered, &window, [&ctx, &cell, &graph, &graphWindow] {
            mnuExportDataToGraphic_Click(ctx, cell, graph.simulated, graphWindow);
        });
    // This is a plain callback, not a Qt connection: the objects it captures by reference must
    // still exist whenever the graph form calls it.
    graphForm.hooks.exportPeaksToUnitCell = [&ctx, &cell, &graph, &window] {
        mnuExportUnitCell_Click(ctx, cell, graph.curves, [&window] { window.showWindow(); });
    };
}

}  // namespace orvel
