/*
 * Supplies the rows for three step-scan formats and leaves lookup and connection to
 * ConnectMenuCommands. Philips has two open commands, for mnuPhilips and mnuPhilipsBinary, but a
 * single save command.
 */
#include "pattern/ui/StepScanMenus.h"

#include "pattern/PhilipsFormats.h"
#include "pattern/Riet7Format.h"
#include "pattern/SietronicsFormat.h"
#include "pattern/ui/PatternMenus.h"

namespace orvel {

void ConnectStepScanMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern) {
    const MenuCommand commands[] = {
        {"mnuPhilips", mnuPhilips_Click},
        {"mnuPhilipsBinary", mnuPhilipsBinary_Click},
        {"mnuSavePhilips", mnuSavePhilips_Click},
        {"mnuRiet7", mnuRiet7_Click},
        {"mnuSaveRiet", mnuSaveRiet_Click},
        {"mnuOpenSietronics", mnuOpenSietronics_Click},
        {"mnuSaveSietronics", mnuSaveSietronics_Click},
    };
    ConnectMenuCommands(main, ctx, pattern, commands);
}

}  // namespace orvel
