// Connects the main window's menu items of the pattern store and its formats.
#pragma once

#include <span>

namespace orvel {

struct Context;
struct PatternSession;
class MainWindowLink;

void ConnectPatternMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern);

// One menu item and the command it runs.
struct MenuCommand {
    const char* name;
    void (*command)(Context&, PatternSession&);
};
// Connects each named item of the main window (when it exists) to its command.
void ConnectMenuCommands(MainWindowLink& main, Context& ctx, PatternSession& pattern,
                         std::span<const MenuCommand> items);

}  // namespace orvel
