#include "pattern/ui/PatternMenus.h"

#include <QAction>

#include "app/Workspace.h"
#include "app/ui/Selvo3Main.h"
#include "pattern/DplotExport.h"
#include "pattern/FreeFormats.h"
#include "pattern/HeaderMenu.h"
#include "pattern/PatternChecks.h"
#include "pattern/ui/DbwsGsasMenus.h"
#include "pattern/ui/FileToolsMenus.h"
#include "pattern/ui/InstrumentMenus.h"
#include "pattern/ui/StepScanMenus.h"
#include "platform/qt/Latin1.h"

namespace orvel {

void ConnectMenuCommands(Selvo3Main& main, Workspace& ws, std::span<const MenuCommand> items) {
    for (const MenuCommand& c : items) {
        if (QAction* a = main.menuAction(c.name))
            QObject::connect(a, &QAction::triggered, &main, [&ws, f = c.command] { f(ws); });
    }
}

void ConnectPatternMenus(Selvo3Main& main, Workspace& ws) {
    const MenuCommand commands[] = {
        {"mnuY", mnuY_Click},
        {"mnuXY", mnuXY_Click},
        {"mnuXYZ", mnuXYZ_Click},
        {"mnuAscii1", mnuAscii1_Click},
        {"mnuAscii2", mnuAscii2_Click},
        {"mnuAscii3", mnuAscii3_Click},
        {"mnuSaveY", mnuSaveY_Click},
        {"mnuSaveXY", mnuSaveXY_Click},
        {"mnuSaveXYZ", mnuSaveXYZ_Click},
        {"mnuExportDplot", mnuExportDplot_Click},
        {"mnuSwap", mnuSwap_Click},
        {"mnuTruncate", mnuTruncate_Click},
    };
    ConnectMenuCommands(main, ws, commands);
    ConnectStepScanMenus(main, ws);
    ConnectInstrumentMenus(main, ws);
    if (QAction* ignore = main.menuAction("mnuIgnore")) {
        QObject::connect(ignore, &QAction::triggered, &main,
                         [&ws, ignore] { ignore->setText(toQ(mnuIgnore_Click(ws))); });
    }
    if (QAction* without = main.menuAction("mnuWithout")) {
        without->setCheckable(true);
        without->setChecked(ws.readerOptions.noHeader);
        QObject::connect(without, &QAction::triggered, &main, [&ws, without] {
            mnuWithout_Click(ws);
            without->setChecked(ws.readerOptions.noHeader);
        });
    }
    ConnectFileToolsMenus(main, ws);
    ConnectDbwsGsasMenus(main, ws);
}

}  // namespace orvel
