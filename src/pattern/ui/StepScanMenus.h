// Connects the main window's items of the Philips, Riet7 and Sietronics formats.
#pragma once

namespace orvel {

struct Context;
struct PatternSession;
class MainWindowLink;

void ConnectStepScanMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern);

}  // namespace orvel
