/*
 * Passes a fixed table of item names and commands to ConnectMenuCommands, which looks up each name
 * and skips those the window lacks, so another item of these formats needs just a row here.
 */
#include "pattern/ui/DbwsGsasMenus.h"

#include "pattern/DbwsFormats.h"
#include "pattern/GsasFormats.h"
#include "pattern/ui/PatternMenus.h"

namespace orvel {

void ConnectDbwsGsasMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern) {
    static const MenuCommand items[] = {
        {"mnuDbws", mnuDbws_Click},
        {"mnuSaveDbws", mnuSaveDbws_Click},
        {"mnuOpenLHPM", mnuOpenLHPM_Click},
        {"mnuSaveLHPM", mnuSaveLHPM_Click},
        {"mnuGsasESD", mnuGsasESD_Click},
        {"mnuGsasSTD", mnuGsasSTD_Click},
        {"mnuSaveGsasESD", mnuSaveGsasESD_Click},
        {"mnuSaveGsasSTD", mnuSaveGsasSTD_Click},
    };
    ConnectMenuCommands(main, ctx, pattern, items);
}

}  // namespace orvel
