// The graph window's command table: what the Click of each menu item runs, and what the chart's
// two notifications run. A treatment plugs in with one line of the table; it reads the curve of
// form.activeColumn(), writes its result columns, sets its ready flag and ends with
// form.finishTreatment(k). Items without a line do nothing.
#pragma once

#include <span>

namespace orvel {

class GraphForm;

struct GraphCommand {
    const char* item;  // the menu item's name (GraphMenus.h)
    void (*run)(GraphForm& form);
};

std::span<const GraphCommand> GraphCommands();

// A double click on the chart.
void Chart_GraphDoubleClick(GraphForm& form);
// A click on marker `index` of the chart (peak k of the peak list is marker k).
void Chart_MarkerPicked(GraphForm& form, int index);

}  // namespace orvel
