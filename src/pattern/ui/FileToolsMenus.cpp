/*
 * ConnectPatternMenus calls this as its last step, so these tool commands work on the same context
 * and session as the format commands.
 */
#include "pattern/ui/FileToolsMenus.h"

#include "pattern/GsasTools.h"
#include "pattern/RemoveChars.h"
#include "pattern/ui/PatternMenus.h"

namespace orvel {

void ConnectFileToolsMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern) {
    static const MenuCommand items[] = {
        {"mnuHstdmpold", mnuHstdmpold_Click},
        {"mnu_reflist", mnu_reflist_Click},
        {"mnuRemovechars", mnuRemovechars_Click},
    };
    ConnectMenuCommands(main, ctx, pattern, items);
}

}  // namespace orvel
