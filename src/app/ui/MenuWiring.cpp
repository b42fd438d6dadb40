#include "app/ui/MenuWiring.h"

#include "app/Workspace.h"
#include "app/ui/Selvo3Main.h"

namespace orvel {

void ConnectSubsystemMenus(Selvo3Main& main, Workspace& ws) {}

}  // namespace orvel
