#include "app/ui/MenuWiring.h"

#include "app/Workspace.h"
#include "app/ui/Selvo3Main.h"
#include "cell/ui/CellMenus.h"
#include "cell/ui/FrmRefine.h"
#include "graph/ui/FrmGraph.h"
#include "pattern/ui/PatternMenus.h"
#include "refine/ui/RefineMenus.h"

namespace orvel {

void ConnectSubsystemMenus(Selvo3Main& main, Workspace& ws) {
    ConnectPatternMenus(main, ws, ws.pattern);
    FrmRefine& cell = ConnectCellMenus(main, ws, ws.cell);
    ConnectRefineMenus(cell, ws, ws.cell);
    FrmGraph& graph = main.frmGraph();
    ConnectGraphMenus(main, ws, ws.pattern, graph);
    graph.form().hooks.showUnitCellWindow = [&cell] { cell.showWindow(); };
    ConnectPeakExchange(cell, ws, ws.cell, ws.graph, graph.form(), graph);
}

}  // namespace orvel
