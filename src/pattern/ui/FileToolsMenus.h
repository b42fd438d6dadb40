// The main window's Tools items of the file-to-file tools.
#pragma once

namespace orvel {

struct Workspace;
class Selvo3Main;

void ConnectFileToolsMenus(Selvo3Main& main, Workspace& ws);

}  // namespace orvel
