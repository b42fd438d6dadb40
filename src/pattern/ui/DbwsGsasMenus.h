// The main window's File > Open and File > Save as items of the DBWS, LHPM and GSAS CW formats.
#pragma once

namespace orvel {

struct Workspace;
class Selvo3Main;

void ConnectDbwsGsasMenus(Selvo3Main& main, Workspace& ws);

}  // namespace orvel
