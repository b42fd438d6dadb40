#include "pattern/ui/DbwsGsasMenus.h"

#include <QAction>
#include <QObject>
#include <utility>

#include "app/Workspace.h"
#include "app/ui/Selvo3Main.h"
#include "pattern/DbwsFormats.h"
#include "pattern/GsasFormats.h"

namespace orvel {

void ConnectDbwsGsasMenus(Selvo3Main& main, Workspace& ws) {
    const std::pair<const char*, void (*)(Workspace&)> commands[] = {
        {"mnuDbws", mnuDbws_Click},
        {"mnuSaveDbws", mnuSaveDbws_Click},
        {"mnuOpenLHPM", mnuOpenLHPM_Click},
        {"mnuSaveLHPM", mnuSaveLHPM_Click},
        {"mnuGsasESD", mnuGsasESD_Click},
        {"mnuGsasSTD", mnuGsasSTD_Click},
        {"mnuSaveGsasESD", mnuSaveGsasESD_Click},
        {"mnuSaveGsasSTD", mnuSaveGsasSTD_Click},
    };
    for (const auto& [name, command] : commands) {
        QAction* action = main.menuAction(name);
        if (!action) continue;
        QObject::connect(action, &QAction::triggered, &main, [&ws, c = command] { c(ws); });
    }
}

}  // namespace orvel
