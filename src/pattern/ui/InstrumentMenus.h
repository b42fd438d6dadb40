// Connects the main window's items of the WPPF/Profit, Scintag, Siemens and MAC Science formats.
#pragma once

namespace orvel {

struct Context;
struct PatternSession;
class MainWindowLink;

void ConnectInstrumentMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern);

}  // namespace orvel
