// The main window's File > Open and File > Save as items of the DBWS, LHPM and GSAS CW formats.
#pragma once

namespace orvel {

struct Context;
struct PatternSession;
class MainWindowLink;

void ConnectDbwsGsasMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern);

}  // namespace orvel
