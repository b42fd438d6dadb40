#include "pattern/ui/FileToolsMenus.h"

#include <QAction>

#include "app/Workspace.h"
#include "app/ui/Selvo3Main.h"
#include "pattern/GsasTools.h"
#include "pattern/RemoveChars.h"

namespace orvel {

void ConnectFileToolsMenus(Selvo3Main& main, Workspace& ws) {
    const struct {
        const char* name;
        void (*command)(Workspace&);
    } items[] = {
        {"mnuHstdmpold", mnuHstdmpold_Click},
        {"mnu_reflist", mnu_reflist_Click},
        {"mnuRemovechars", mnuRemovechars_Click},
    };
    for (const auto& item : items) {
        QAction* action = main.menuAction(item.name);
        if (!action) continue;
        QObject::connect(action, &QAction::triggered, &main,
                         [&ws, command = item.command] { command(ws); });
    }
}

}  // namespace orvel
