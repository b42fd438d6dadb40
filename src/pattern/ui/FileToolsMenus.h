// The main window's Tools items of the file-to-file tools.
#pragma once

namespace orvel {

struct Context;
struct PatternSession;
class MainWindowLink;

void ConnectFileToolsMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern);

}  // namespace orvel
