// The unit-cell window's menu items and the commands of the workbench they run. The window
// connects each item named here. Absent are "Export data grid to Graphic", which needs the graph
// window (ConnectPeakExchange connects it), and the items whose commands belong to the
// subsystems built on this one (refinements, outside programs): those subsystems connect their
// own commands to the window's items.
#pragma once

#include <span>

namespace orvel {

struct Context;
struct CellSession;

struct CellCommand {
    const char* item;  // the menu item's name
    void (*run)(Context& ctx, CellSession& cell);
};

std::span<const CellCommand> CellMenuCommands();

}  // namespace orvel
