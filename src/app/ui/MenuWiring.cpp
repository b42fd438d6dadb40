#include "app/ui/MenuWiring.h"

#include "app/Workspace.h"
#include "app/ui/Selvo3Main.h"
#include "cell/ui/CellMenus.h"
#include "pattern/ui/PatternMenus.h"

namespace orvel {

void ConnectSubsystemMenus(Selvo3Main& main, Workspace& ws) {
    ConnectPatternMenus(main, ws, ws.pattern);
    ConnectCellMenus(main, ws, ws.cell);
}

}  // namespace orvel
