#include "graph/GraphCommands.h"

#include "graph/GraphForm.h"

namespace orvel {

namespace {

constexpr GraphCommand kCommands[] = {
    {"mnuGraphRefresh", [](GraphForm& f) { f.mnuGraphRefresh_Click(); }},
    {"mnuGraphGeneralOptions", [](GraphForm& f) { f.mnuGraphGeneralOptions_Click(); }},
    {"mnuCustomizeGraph", [](GraphForm& f) { f.mnuCustomizeGraph_Click(); }},
    {"mnuGraphExport", [](GraphForm& f) { f.mnuGraphExport_Click(); }},
    {"mnuGraphClose", [](GraphForm& f) { f.requestClose(); }},
    {"mnuExportUnitCell", [](GraphForm& f) { f.mnuExportUnitCell_Click(); }},
    {"mnuShowPeaks", [](GraphForm& f) { f.mnuShowPeaks_Click(); }},
    {"mnuShowPeakNumbers", [](GraphForm& f) { f.mnuShowPeakNumbers_Click(); }},
    {"mnuSimulatePeaks", [](GraphForm& f) { f.mnuSimulatePeaks_Click(); }},
    {"workingSubset(0)", [](GraphForm& f) { f.workingSubset_Click(0); }},
    {"workingSubset(1)", [](GraphForm& f) { f.workingSubset_Click(1); }},
    {"workingSubset(2)", [](GraphForm& f) { f.workingSubset_Click(2); }},
    {"workingSubset(3)", [](GraphForm& f) { f.workingSubset_Click(3); }},
};

}  // namespace

std::span<const GraphCommand> GraphCommands() {
    return kCommands;
}

void Chart_GraphDoubleClick(GraphForm&) {}

void Chart_MarkerPicked(GraphForm&, int) {}

}  // namespace orvel
