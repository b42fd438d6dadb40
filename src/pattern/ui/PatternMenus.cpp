#include "pattern/ui/PatternMenus.h"

#include <QAction>
#include <QWidget>

#include "base/Context.h"
#include "pattern/DplotExport.h"
#include "pattern/FreeFormats.h"
#include "pattern/HeaderMenu.h"
#include "pattern/PatternChecks.h"
#include "pattern/PatternStore.h"
#include "pattern/ui/DbwsGsasMenus.h"
#include "pattern/ui/FileToolsMenus.h"
#include "pattern/ui/InstrumentMenus.h"
#include "pattern/ui/StepScanMenus.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/MainWindowLink.h"

namespace orvel {

void ConnectMenuCommands(MainWindowLink& main, Context& ctx, PatternSession& pattern,
                         std::span<const MenuCommand> items) {
    for (const MenuCommand& c : items) {
        if (QAction* a = main.menuAction(c.name))
            QObject::connect(a, &QAction::triggered, main.mainWidget(),
                             [&ctx, &pattern, f = c.command] { f(ctx, pattern); });
    }
}

void ConnectPatternMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern) {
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
    ConnectMenuCommands(main, ctx, pattern, commands);
    ConnectStepScanMenus(main, ctx, pattern);
    ConnectInstrumentMenus(main, ctx, pattern);
    if (QAction* ignore = main.menuAction("mnuIgnore")) {
        QObject::connect(ignore, &QAction::triggered, main.mainWidget(), [&ctx, &pattern, ignore] {
            ignore->setText(toQ(mnuIgnore_Click(ctx, pattern)));
        });
    }
    if (QAction* without = main.menuAction("mnuWithout")) {
        without->setCheckable(true);
        without->setChecked(pattern.readerOptions.noHeader);
        QObject::connect(without, &QAction::triggered, main.mainWidget(),
                         [&ctx, &pattern, without] {
                             mnuWithout_Click(ctx, pattern);
                             without->setChecked(pattern.readerOptions.noHeader);
                         });
    }
    ConnectFileToolsMenus(main, ctx, pattern);
    ConnectDbwsGsasMenus(main, ctx, pattern);
}

}  // namespace orvel
