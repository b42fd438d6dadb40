// Connects the main window's items of the WPPF/Profit, Scintag, Siemens and MAC Science formats.
#pragma once

namespace orvel {

struct Workspace;
class Selvo3Main;

void ConnectInstrumentMenus(Selvo3Main& main, Workspace& ws);

}  // namespace orvel
