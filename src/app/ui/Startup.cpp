/*
 * Puts the splash on screen and painted before the main window is built, because that constructor
 * also runs its load step.
 */
#include "app/ui/Startup.h"

#include "app/Workspace.h"
#include "app/ui/FrmSplash.h"
#include "app/ui/Selvo3Main.h"

namespace orvel {

StartedWindows Main(Workspace& ws) {
    StartedWindows started;
    started.splash = std::make_unique<FrmSplash>();
    started.splash->show();
    ws.ports.events.letRepaint();
    started.splash->repaint();
    ws.ports.events.letRepaint();

    started.main = std::make_unique<Selvo3Main>(ws);
    started.main->show();
    ws.ports.events.letRepaint();

    // The timer gets a bare pointer; started keeps ownership of the splash.
    started.main->startSplashTimer(started.splash.get());
    return started;
}

}  // namespace orvel
