/*
 * Holds the design of the graph window's menus as one constant table and hands it out as a span. A
 * row gives an item's name, the name of its parent, its caption and its flags; an empty parent
 * puts it at the top level, and a parent's row stands before those of its children. GraphForm
 * builds its item states from these rows and resets them from here at each load, so the flags are
 * the state in which the window opens. The names are the keys by which the form finds its items,
 * so a renamed row must be renamed there too.
 */
#include "graph/GraphMenus.h"

namespace orvel {

namespace {

using namespace menu;

// Separators share an empty name, so they cannot be looked up; GraphForm recognises them by the
// flag and keeps no state for them.
constexpr GraphMenuItem Separator(const char* parent) {
    return {"", parent, "", kSeparator};
}

// The starting flags have to agree with an untreated pattern. Of the "Active subset:" items only
// the raw data are checked and enabled; finishTreatment() enables another once its result exists.
// Experimental peaks start checked, so a peak search shows its result at the next refresh without
// a further click. The captions of the treated subsets also appear in the question asked at the
// close: item 1 gives "Replace raw data with: Smoothed data ?".
constexpr GraphMenuItem kTable[] = {
    {"mnuGraphFile", "", "File", kSubmenu},
    {"mnuGraphRefresh", "mnuGraphFile", "Refresh graphic", 0},
    Separator("mnuGraphFile"),
    {"mnuGraphGeneralOptions", "mnuGraphFile", "General Options ", 0},
    {"mnuCustomizeGraph", "mnuGraphFile", "Customize graph", 0},
    {"mnuGraphExport", "mnuGraphFile", "Export ", 0},
    Separator("mnuGraphFile"),
    {"mColorSetup", "mnuGraphFile", "Setup color", kSubmenu | kHidden},
    {"mColorSetup(0)", "mColorSetup", "Raw data", 0},
    {"mColorSetup(1)", "mColorSetup", "Smoothed data", 0},
    {"mColorSetup(2)", "mColorSetup", "Removed by Smoothing", 0},
    {"mColorSetup(3)", "mColorSetup", "Background removed", 0},
    {"mColorSetup(4)", "mColorSetup", "Background contribution", 0},
    {"mColorSetup(5)", "mColorSetup", "Ka2 stripped data", 0},
    {"mColorSetup(6)", "mColorSetup", "Ka2 contribution", 0},
    Separator("mnuGraphFile"),
    {"mnuGraphClose", "mnuGraphFile", "Close", 0},

    {"mnuGraphData", "", "Data treatment", kSubmenu},
    {"mnuGraphSmooth", "mnuGraphData", "Smooth", kSubmenu},
    {"mnuSmoothSavitzkyParabola", "mnuGraphSmooth", "Savitzky-Golay (parabola)", 0},
    Separator("mnuGraphSmooth"),
    {"mnuSmoothAdjacent", "mnuGraphSmooth", "Adjacent averaging", 0},
    {"mnuGraphSmoothSG", "mnuGraphSmooth", "Moving-Window", 0},
    {"mnuGraphBackground", "mnuGraphData", "Remove background", kSubmenu},
    {"mnuBackgroundAutomatic", "mnuGraphBackground", "Automatic mode ", 0},
    {"mnuBackgroundManual", "mnuGraphBackground", "Manual mode ", 0},
    {"mnuForcePositive", "mnuGraphBackground", "Force positive value", kHidden | kDisabled},
    {"mnuRemove", "mnuGraphData", "Remove K alpha 2", kSubmenu},
    {"mnuKa2Dong", "mnuRemove", "Ladell/Dong method", 0},
    {"mnuGraphK2strip", "mnuRemove", "Rachinger method", 0},
    Separator("mnuGraphData"),
    {"mnuPeak", "mnuGraphData", "Find Peaks", kSubmenu},
    {"mnuPeakSonneveld", "mnuPeak", "Sonneveld-Visser", 0},
    {"mnuGraphPeaks", "mnuPeak", "Simple search (second derivative)", 0},
    {"mnuGraphExportPeaks", "mnuGraphData", "Export peaks to ", kSubmenu | kDisabled},
    {"mnuExportUnitCell", "mnuGraphExportPeaks", "UnitCell window (this program)", 0},
    Separator("mnuGraphExportPeaks"),
    {"exportDI", "mnuGraphExportPeaks", "Ascii file <2theta values, weight>", 0},
    {"mnuMainPeaks", "mnuGraphData", "Show peaks ...", kSubmenu},
    {"mnuShowPeaks", "mnuMainPeaks", "experimental peaks", kCheckable | kChecked},
    {"mnuShowPeakNumbers", "mnuMainPeaks", "add peak number", kCheckable},
    Separator("mnuMainPeaks"),
    {"mnuSimulatePeaks", "mnuMainPeaks", "simulated peaks (for a given cell)", kCheckable},
    {"mnuInsertPeak", "mnuGraphData", "Add peaks (manually)", kCheckable},
    Separator("mnuGraphData"),
    {"mnuDataApplyIntensityCorrection", "mnuGraphData", "Apply Intensity correction factor", 0},
    {"mnuAddtoIntensity", "mnuGraphData", "Add a constant to Intensity ", 0},
    {"mnuApplyZero", "mnuGraphData", "Apply zero correction (2 theta)", 0},
    {"mnuProfilefit", "mnuGraphData", "Profile fit", kSubmenu | kHidden | kDisabled},

    {"mnuGraphActiveSubset", "", "Active subset:", kSubmenu},
    {"workingSubset(0)", "mnuGraphActiveSubset", "Raw data", kCheckable | kChecked},
    {"workingSubset(1)", "mnuGraphActiveSubset", "Smoothed data", kCheckable | kDisabled},
    {"workingSubset(2)", "mnuGraphActiveSubset", "Background stripped", kCheckable | kDisabled},
    {"workingSubset(3)", "mnuGraphActiveSubset", "K alpha 2 stripped", kCheckable | kDisabled},

    {"mnuGraphDetails", "", "Options", kHidden | kDisabled},
    {"mnuSetPoint", "", "&Set Point: 1<ALT+S>", kHidden},
    {"mnuSelectDone", "", "&Done <ALT+D>", kHidden},
};

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const GraphMenuItem> GraphMenuTable() {
    return kTable;
}

}  // namespace orvel
