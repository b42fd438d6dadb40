#include "app/ui/MenuWiring.h"

#include <QAction>

#include "app/Workspace.h"
#include "app/ui/Selvo3Main.h"
#include "base/Services.h"
#include "cell/ui/CellMenus.h"
#include "cell/ui/FrmRefine.h"
#include "graph/ui/FrmGraph.h"
#include "pattern/ui/PatternMenus.h"
#include "platform/qt/Latin1.h"
#include "refine/ui/RefineMenus.h"

namespace orvel {

namespace {

// The items whose commands belong to subsystems this version does not have yet: the Rietveld
// front-end (the main window's "&Rietveld" opens its run window, which holds nothing yet), and
// on the unit-cell window the DICVOL paste, HKLGEN, the indexing programs and Decimate; and the
// items that have no command at all: File > Open > "Custom" and the standard grid's "Insert
// Row", "Delete Row" and "Delete Column". Each keeps its place and state and, when chosen, says
// that it is not available rather than doing nothing without a word.
enum class Window { Main, UnitCell };
struct ItemNotAvailable {
    Window window;
    const char* item;
};
constexpr ItemNotAvailable kNotAvailable[] = {
    {Window::Main, "mnuRietveld"},
    {Window::Main, "mOpenCustom"},
    {Window::UnitCell, "mnuPasteDicvol"},
    {Window::UnitCell, "mnuAssignHKL"},
    {Window::UnitCell, "mnuIndexDicvol"},
    {Window::UnitCell, "mnuUseIto"},
    {Window::UnitCell, "mnuUseTreor"},
    {Window::UnitCell, "mnuSpaceGroup"},
    {Window::UnitCell, "mnuOverlapFullprof"},
    {Window::UnitCell, "mnuOverlapGsas"},
    {Window::UnitCell, "mnuOverlapShelx"},
    {Window::UnitCell, "mnuInsertRowStd"},
    {Window::UnitCell, "mnuDeleteStdRow"},
    {Window::UnitCell, "mnuDeleteStdColumn"},
};

void ConnectItemsNotAvailable(Selvo3Main& main, FrmRefine& cell, Workspace& ws) {
    for (const auto& [window, item] : kNotAvailable) {
        QWidget* owner = window == Window::Main ? static_cast<QWidget*>(&main) : &cell;
        QAction* a = window == Window::Main ? main.menuAction(item) : cell.menuAction(item);
        if (a)
            QObject::connect(a, &QAction::triggered, owner,
                             [&ws, a] { ShowNotAvailable(ws, fromQ(a->text())); });
    }
}

}  // namespace

void ConnectSubsystemMenus(Selvo3Main& main, Workspace& ws) {
    ConnectPatternMenus(main, ws, ws.pattern);
    FrmRefine& cell = ConnectCellMenus(main, ws, ws.cell);
    ConnectRefineMenus(cell, ws, ws.cell);
    FrmGraph& graph = main.frmGraph();
    ConnectGraphMenus(main, ws, ws.pattern, graph);
    graph.form().hooks.showUnitCellWindow = [&cell] { cell.showWindow(); };
    ConnectPeakExchange(cell, ws, ws.cell, ws.graph, graph.form(), graph);
    ConnectItemsNotAvailable(main, cell, ws);
}

}  // namespace orvel
