// Connects the main window's items of the Philips, Riet7 and Sietronics formats.
#pragma once

namespace orvel {

struct Workspace;
class Selvo3Main;

void ConnectStepScanMenus(Selvo3Main& main, Workspace& ws);

}  // namespace orvel
