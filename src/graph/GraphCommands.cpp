/*
 * Binds the names of the graph window's menu items to the code they run. Each table entry takes
 * the GraphForm, passes its context, curves and active subset to a treatment, and updates the
 * window only if that treatment returns true. Treatments that produce a subset end in
 * finishTreatment, while corrections and peak changes just refresh the graph. FormPicking lets the
 * manual background drive the window through an interface, without knowing GraphForm.
 */
#include "graph/GraphCommands.h"

#include "graph/Background.h"
#include "graph/Corrections.h"
#include "graph/GraphCurves.h"
#include "graph/GraphForm.h"
#include "graph/LadellDong.h"
#include "graph/PeakList.h"
#include "graph/PeakSearch.h"
#include "graph/Rachinger.h"
#include "graph/Smoothing.h"
#include "graph/SonneveldVisser.h"
#include "graph/Treatment.h"
#include "pattern/PatternStore.h"

namespace orvel {

namespace {

// The manual background's picking state on the window: the menu bar, the "Set point" caption,
// the chart's point cursor and the nested wait.
class FormPicking : public BackgroundPickingView {
  public:
    // Keeps only a reference, so the form must outlive this object; BackgroundManual creates it on
    // the stack for one command.
    explicit FormPicking(GraphForm& form) : form_(form) {}

    void setPickingMenus(bool picking) override {
        form_.setVisible("mnuSelectDone", picking);
        form_.setVisible("mnuSetPoint", picking);
        // The wait lets window events run, so these menus are disabled to keep another command
        // from being chosen from them while points are being picked.
        for (const char* menu :
             {"mnuGraphFile", "mnuGraphData", "mnuGraphActiveSubset", "mnuGraphDetails"})
            form_.setEnabled(menu, !picking);
    }
    void setSetPointCaption(const std::string& caption) override {
        form_.setCaption("mnuSetPoint", caption);
    }
    void setPointCursor(bool on) override {
        form_.chart().setCursorMode(on ? ChartCursor::PointPicking : ChartCursor::None);
    }
    bool waitForPick() override {
        const GraphCurves& c = form_.curves();
        // The condition reads the live flags through a reference, because the menu handlers change
        // them while the wait is running. It does not clear them: the picking loop does that for a
        // request, and PickingState for both.
        return form_.waitUntil([&c] { return c.pickPointRequested || c.pickDone; });
    }
    long long cursorPointIndex() override { return form_.chart().cursorPointIndex(); }

  private:
    GraphForm& form_;
};

// Needs its own function because the command takes the picking view as a fourth argument. The
// menus are enabled again before finishTreatment runs, since the command restores them before it
// returns.
void BackgroundManual(GraphForm& f) {
    FormPicking picking(f);
    if (mnuBackgroundManual_Click(f.ctx(), f.curves(), f.activeSubset(), picking))
        f.finishTreatment(kSubsetBackground);
}

// A smoothing or stripping command (ctx, curves, active subset) whose result is subset k.
template <bool (*Command)(Context&, GraphCurves&, int), int k>
void Treatment(GraphForm& f) {
    // Command and k are template arguments, so each pairing becomes a plain function whose address
    // fits GraphCommand::run. On false the window stays as it is, and the active subset is not
    // switched to a result that was not written.
    if (Command(f.ctx(), f.curves(), f.activeSubset())) f.finishTreatment(k);
}

template <Correction which>
void Correct(GraphForm& f) {
    // Corrections alter the raw curve in place and produce no subset to switch to, so a refresh
    // replaces finishTreatment.
    if (ApplyCorrection(f.ctx(), f.curves(), which)) f.mnuGraphRefresh_Click();
}

// A peak search that has filled the peak list: the markers are drawn and the peaks can be sent on.
void PeaksFound(GraphForm& f) {
    f.mnuGraphRefresh_Click();
    // Enabled only after a search has returned true, so a search that fails leaves the item in its
    // present state.
    f.setEnabled("mnuGraphExportPeaks", true);
}

void PeaksBySecondDerivative(GraphForm& f) {
    // This search also needs the pattern's step width, which the curves and the active subset do
    // not supply.
    if (mnuGraphPeaks_Click(f.ctx(), f.curves(), f.activeSubset(), f.pattern().store.stepX))
        PeaksFound(f);
}

void PeaksBySonneveldVisser(GraphForm& f) {
    if (mnuPeakSonneveld_Click(f.ctx(), f.pattern(), f.curves(), f.activeSubset())) PeaksFound(f);
}

void InsertPeak(GraphForm& f) {
    // The item's check mark holds the mode: it is read here, handed to the command and written
    // back from the local variable. Chart_GraphDoubleClick reads the same mark, so no second flag
    // has to be kept in step.
    bool adding = f.checked("mnuInsertPeak");
    mnuInsertPeak_Click(f.ctx(), adding);
    f.setChecked("mnuInsertPeak", adding);
}

// The lambdas capture nothing, which lets them convert to the function pointers of GraphCommand
// and keeps the table constexpr. A new treatment of the usual three arguments needs only a
// Treatment line with its command and result subset.
constexpr GraphCommand kCommands[] = {
    {"mnuGraphRefresh", [](GraphForm& f) { f.mnuGraphRefresh_Click(); }},
    {"mnuGraphGeneralOptions", [](GraphForm& f) { f.mnuGraphGeneralOptions_Click(); }},
    {"mnuCustomizeGraph", [](GraphForm& f) { f.mnuCustomizeGraph_Click(); }},
    {"mnuGraphExport", [](GraphForm& f) { f.mnuGraphExport_Click(); }},
    {"mnuGraphClose", [](GraphForm& f) { f.requestClose(); }},
    {"mnuSmoothSavitzkyParabola", Treatment<mnuSmoothSavitzkyParabola_Click, kSubsetSmoothed>},
    {"mnuSmoothAdjacent", Treatment<mnuSmoothAdjacent_Click, kSubsetSmoothed>},
    {"mnuGraphSmoothSG", Treatment<mnuGraphSmoothSG_Click, kSubsetSmoothed>},
    {"mnuBackgroundAutomatic", Treatment<mnuBackgroundAutomatic_Click, kSubsetBackground>},
    {"mnuBackgroundManual", BackgroundManual},
    {"mnuKa2Dong",
     [](GraphForm& f) {
         // Written out because the extra step width does not match the signature that Treatment
         // accepts.
         if (mnuKa2Dong_Click(f.ctx(), f.curves(), f.activeSubset(), f.pattern().store.stepX))
             f.finishTreatment(kSubsetKa2);
     }},
    {"mnuGraphK2strip", Treatment<mnuGraphK2strip_Click, kSubsetKa2>},
    {"mnuGraphPeaks", PeaksBySecondDerivative},
    {"mnuPeakSonneveld", PeaksBySonneveldVisser},
    {"mnuExportUnitCell", [](GraphForm& f) { f.mnuExportUnitCell_Click(); }},
    {"exportDI", [](GraphForm& f) { exportDI_Click(f.ctx(), f.curves()); }},
    {"mnuShowPeaks", [](GraphForm& f) { f.mnuShowPeaks_Click(); }},
    {"mnuShowPeakNumbers", [](GraphForm& f) { f.mnuShowPeakNumbers_Click(); }},
    {"mnuSimulatePeaks", [](GraphForm& f) { f.mnuSimulatePeaks_Click(); }},
    {"workingSubset(0)", [](GraphForm& f) { f.workingSubset_Click(0); }},
    {"workingSubset(1)", [](GraphForm& f) { f.workingSubset_Click(1); }},
    {"workingSubset(2)", [](GraphForm& f) { f.workingSubset_Click(2); }},
    {"mnuInsertPeak", InsertPeak},
    {"mnuDataApplyIntensityCorrection", Correct<Correction::IntensityFactor>},
    {"mnuAddtoIntensity", Correct<Correction::IntensityOffset>},
    {"mnuApplyZero", Correct<Correction::ZeroShift>},
    {"workingSubset(3)", [](GraphForm& f) { f.workingSubset_Click(3); }},
    {"mnuSetPoint", [](GraphForm& f) { mnuSetPoint_Click(f.curves()); }},
    {"mnuSelectDone", [](GraphForm& f) { mnuSelectDone_Click(f.ctx(), f.curves()); }},
};

}  // namespace

// The span refers to the table itself, which has static storage, so callers may keep it.
std::span<const GraphCommand> GraphCommands() {
    return kCommands;
}

void Chart_GraphDoubleClick(GraphForm& f) {
    // The insert mode is passed along rather than tested here; the graph is redrawn only when the
    // call reports true.
    if (AddPeakOnDoubleClick(f.ctx(), f.curves(), f.checked("mnuInsertPeak")))
        f.mnuGraphRefresh_Click();
}

void Chart_MarkerPicked(GraphForm& f, int index) {
    // The refresh redraws the markers after a removal, so that their indexes match the shortened
    // peak list again.
    if (RemovePeakOnMarkerPick(f.ctx(), f.curves(), index)) f.mnuGraphRefresh_Click();
}

}  // namespace orvel
