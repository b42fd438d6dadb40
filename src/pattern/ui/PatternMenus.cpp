/*
 * Turns menu clicks into commands on one shared Context and PatternSession. ConnectPatternMenus
 * collects the name and command pairs of all registered formats and connects them in one pass,
 * then handles two items whose own look changes after a click. The connections keep references, so
 * both objects must outlive the main widget.
 */
#include "pattern/ui/PatternMenus.h"

#include <QAction>
#include <QWidget>

#include <vector>

#include "base/Context.h"
#include "pattern/HeaderMenu.h"
#include "pattern/PatternChecks.h"
#include "pattern/PatternFormats.h"
#include "pattern/PatternStore.h"
#include "pattern/ui/FileToolsMenus.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/MainWindowLink.h"

namespace orvel {

void ConnectMenuCommands(MainWindowLink& main, Context& ctx, PatternSession& pattern,
                         std::span<const MenuCommand> items) {
    for (const MenuCommand& c : items) {
        // A missing item is skipped silently. The main widget is the connection's context object,
        // so the connection ends with it.
        if (QAction* a = main.menuAction(c.name))
            QObject::connect(a, &QAction::triggered, main.mainWidget(),
                             [&ctx, &pattern, f = c.command] { f(ctx, pattern); });
    }
}

void ConnectPatternMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern) {
    std::vector<MenuCommand> commands = {
        {"mnuSwap", mnuSwap_Click},
        {"mnuTruncate", mnuTruncate_Click},
    };
    for (const PatternFormat& f : PatternFormats()) {
        for (const OpenItem& item : f.openItems())
            commands.push_back({item.name, item.command});
        for (const SaveItem& item : f.saveItems())
            commands.push_back({item.name, item.command});
    }
    ConnectMenuCommands(main, ctx, pattern, commands);
    if (QAction* ignore = main.menuAction("mnuIgnore")) {
        QObject::connect(ignore, &QAction::triggered, main.mainWidget(), [&ctx, &pattern, ignore] {
            // The command returns the item's new caption.
            ignore->setText(toQ(mnuIgnore_Click(ctx, pattern)));
        });
    }
    if (QAction* without = main.menuAction("mnuWithout")) {
        without->setCheckable(true);
        without->setChecked(pattern.readerOptions.noHeader);
        QObject::connect(without, &QAction::triggered, main.mainWidget(),
                         [&ctx, &pattern, without] {
                             mnuWithout_Click(ctx, pattern);
                             // Qt has already toggled the check mark by the time the command runs;
                             // setting it from the option keeps the two in step. setChecked does
                             // not emit triggered, so the command is not run again.
                             without->setChecked(pattern.readerOptions.noHeader);
                         });
    }
    ConnectFileToolsMenus(main, ctx, pattern);
}

}  // namespace orvel
