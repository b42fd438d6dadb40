// Connects the main window's menu items of the pattern store and its formats.
#pragma once

#include <span>

namespace orvel {

struct Workspace;
class Selvo3Main;

void ConnectPatternMenus(Selvo3Main& main, Workspace& ws);

// One menu item and the command it runs.
struct MenuCommand {
    const char* name;
    void (*command)(Workspace&);
};
// Connects each named item of the main window (when it exists) to its command.
void ConnectMenuCommands(Selvo3Main& main, Workspace& ws, std::span<const MenuCommand> items);

}  // namespace orvel
