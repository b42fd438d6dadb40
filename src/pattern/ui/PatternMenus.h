// Connects the main window's menu items of the pattern store and its formats.
#pragma once

namespace orvel {

struct Workspace;
class Selvo3Main;

void ConnectPatternMenus(Selvo3Main& main, Workspace& ws);

}  // namespace orvel
