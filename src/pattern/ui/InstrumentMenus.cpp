/*
 * Binds the open and save commands of several instrument formats through one table; mnumxp18 and
 * mnuMacScience have no save row. The table can be local because ConnectMenuCommands copies each
 * function pointer into its connection.
 */
#include "pattern/ui/InstrumentMenus.h"

#include "pattern/MacScienceFormats.h"
#include "pattern/ScintagFormat.h"
#include "pattern/SiemensFormat.h"
#include "pattern/WppfFormats.h"
#include "pattern/ui/PatternMenus.h"

namespace orvel {

void ConnectInstrumentMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern) {
    const MenuCommand commands[] = {
        {"mnuWppf", mnuWppf_Click},
        {"mnuSaveWppf1", mnuSaveWppf1_Click},
        {"mnuSaveWppf2", mnuSaveWppf2_Click},
        {"mnuScintag", mnuScintag_Click},
        {"mnuSaveScintag", mnuSaveScintag_Click},
        {"mnuSiemens", mnuSiemens_Click},
        {"mnuSaveSiemens", mnuSaveSiemens_Click},
        {"mnumxp18", mnumxp18_Click},
        {"mnuMacScience", mnuMacScience_Click},
    };
    ConnectMenuCommands(main, ctx, pattern, commands);
}

}  // namespace orvel
