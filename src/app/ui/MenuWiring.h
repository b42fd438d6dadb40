// Connects the main window's menu items whose commands belong to other subsystems. Called once,
// after the main window has been built; each subsystem adds its line to the body.
#pragma once

namespace orvel {

struct Workspace;
class Selvo3Main;

void ConnectSubsystemMenus(Selvo3Main& main, Workspace& ws);

}  // namespace orvel
