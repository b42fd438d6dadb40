/*
 * Keeps the graph window's state between the pattern store and the chart. The load copies the
 * stored pattern into single-precision curves, the treatments work on that copy, and the close
 * asks whether to write it back. A refresh rebuilds the chart from the curve table, its ready
 * flags and the menu checks, so a change to these shows once a refresh has followed it. Menu
 * clicks and chart events pass through one guard, which counts the running commands and holds back
 * a close until the outermost has ended. Menu states are kept by item name and reported to the
 * window through a hook.
 */
#include "graph/GraphForm.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "graph/GraphCommands.h"
#include "graph/GraphCurves.h"
#include "graph/GraphMenus.h"
#include "graph/Treatment.h"
#include "pattern/Frames.h"
#include "pattern/PatternChecks.h"
#include "pattern/PatternStore.h"

namespace orvel {

namespace {

// Found peaks are marked in red, drawn simulated reflections in blue.
constexpr ChartRgb kRed{255, 0, 0};
constexpr ChartRgb kBlue{0, 0, 255};

// Colours belong to chart positions, whatever curve stands there.
constexpr std::array<ChartRgb, 7> kPositionColors = {{
    {0, 128, 0},      // green
    {255, 0, 0},      // red
    {192, 192, 192},  // light grey
    {0, 0, 128},      // dark blue
    {0, 0, 0},        // black
    {0, 0, 255},      // blue
    {128, 0, 128},    // purple
}};

// The legend texts of the load; the refresh replaces those of positions 1.. by its own.
constexpr std::array<const char*, 9> kLoadLabels = {
    "raw data",     "smooth data",      "raw-smooth", "backgr. stripped", "background",
    "Ka2 stripped", "Ka2 contribution", "peaks",      "derivative"};

// The legend text of each treated curveY column as the refresh shows it.
const char* RefreshLabel(int column) {
    // The refresh labels positions from 1 up, which hold columns 2 to 7, so the default case
    // stands for column 7.
    switch (column) {
        case 2:
            return "smoothed data";
        case 3:
            return "removed by smoothing";
        case 4:
            return "Background stripped data";
        case 5:
            return "Background contribution";
        case 6:
            return "Ka2 stripped data";
        default:
            return "Ka2 contribution";
    }
}

// The columns of the curve table shown on the chart, in the order of their positions: the raw
// curve, then the pair of each treatment done, in column order.
std::vector<int> ShownColumns(const GraphCurves& c) {
    // Smoothing and K-alpha-2 stripping without a background removal give {1, 2, 3, 6, 7}. All
    // three treatments give seven columns, as many as there are position colours, so a further
    // pair would need more colours too.
    std::vector<int> columns = {1};
    if (c.smoothedReady) columns.insert(columns.end(), {2, 3});
    if (c.backgroundReady) columns.insert(columns.end(), {4, 5});
    if (c.ka2Ready) columns.insert(columns.end(), {6, 7});
    return columns;
}

// The chart position of the curve of item k of "Active subset:" among the curves shown (the raw
// curve's when it is not shown), so that the legend and the point cursor mark the curve the
// treatments take.
int ChartPosition(const GraphCurves& c, int k) {
    // With only the background removed the columns are {1, 4, 5}: item 2, which is column 4,
    // stands at position 1, while item 1, column 2, is not found and gives 0.
    const std::vector<int> columns = ShownColumns(c);
    const auto at = std::find(columns.begin(), columns.end(), SubsetColumn(k));
    return at == columns.end() ? 0 : static_cast<int>(at - columns.begin());
}

// The items that change the raw curve. The refresh disables them once a treated curve is shown,
// and the next load enables them again through designState().
constexpr const char* kCorrections[] = {"mnuDataApplyIntensityCorrection", "mnuAddtoIntensity",
                                        "mnuApplyZero"};

// The value rounded to `digits` significant digits.
double RoundSignificant(double value, int digits) {
    // In scientific form the precision counts the digits after the point, hence digits - 1:
    // 0.0200000012 at 7 digits becomes 2.000000e-02 and reads back as 0.02. The parse is bounded
    // by r.ptr because to_chars writes no terminating zero.
    char text[40];
    const auto r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    // Starts as the value itself, so a failed parse returns it unrounded.
    double rounded = value;
    std::from_chars(text, r.ptr, rounded);
    return rounded;
}

// The callers write to the store on Yes alone; any other answer leaves it as it was.
MsgAnswer AskYesNo(Context& ctx, std::string text) {
    MessageRequest r;
    r.text = std::move(text);
    r.title = kProgramTitle;
    r.buttons = MsgButtons::YesNo;
    return ctx.ports.messages.show(r);
}

void Tell(Context& ctx, const char* text) {
    MessageRequest r;
    r.text = text;
    ctx.ports.messages.show(r);
}

}  // namespace

GraphForm::GraphForm(Context& ctx, PatternSession& pattern, GraphSession& graph, ChartPort& chart)
    : ctx_(ctx), pattern_(pattern), graph_(graph), chart_(chart) {
    // The entries must exist before designState() runs, because state() raises on a name it does
    // not find.
    for (const GraphMenuItem& m : GraphMenuTable())
        if (!(m.flags & menu::kSeparator)) items_.emplace(m.name, GraphItemState{});
    designState();
    // Both callbacks hold this form's address, so the chart must not call them once the form is
    // destroyed.
    chart_.onDoubleClick([this] { chartDoubleClick(); });
    chart_.onMarkerPicked([this](int index) { chartMarkerPicked(index); });
}

// Defined here because the header only forward-declares GraphSession.
GraphCurves& GraphForm::curves() {
    return graph_.curves;
}

SimulatedPeaks& GraphForm::simulated() {
    return graph_.simulated;
}

// ---- Menu items ----------------------------------------------------------------------------

void GraphForm::designState() {
    // Overwrites all four fields of each named item, so a reload drops the checks, captions and
    // enabled states left by the previous use of the window.
    for (const GraphMenuItem& m : GraphMenuTable()) {
        if (m.flags & menu::kSeparator) continue;
        GraphItemState& s = state(m.name);
        s.caption = m.caption;
        s.checked = (m.flags & menu::kChecked) != 0;
        s.enabled = !(m.flags & menu::kDisabled);
        s.visible = !(m.flags & menu::kHidden);
        changed(m.name);
    }
}

// Raises on an unknown name instead of adding an entry, so a misspelt item cannot silently get a
// state of its own.
GraphItemState& GraphForm::state(std::string_view name) {
    const auto it = items_.find(name);
    if (it == items_.end()) Raise(err::SubscriptOutOfRange);
    return it->second;
}

const GraphItemState& GraphForm::item(std::string_view name) const {
    const auto it = items_.find(name);
    if (it == items_.end()) Raise(err::SubscriptOutOfRange);
    return it->second;
}

// To be called after the state has been written: the hook receives only the name, and the new
// values have to be looked up through item().
void GraphForm::changed(std::string_view name) {
    if (hooks.itemChanged) hooks.itemChanged(std::string(name));
}

void GraphForm::setChecked(std::string_view name, bool on) {
    state(name).checked = on;
    changed(name);
}

void GraphForm::setEnabled(std::string_view name, bool on) {
    state(name).enabled = on;
    changed(name);
}

void GraphForm::setVisible(std::string_view name, bool on) {
    state(name).visible = on;
    changed(name);
}

void GraphForm::setCaption(std::string_view name, std::string caption) {
    state(name).caption = std::move(caption);
    changed(name);
}

int GraphForm::activeSubset() const {
    // The first checked item wins; the raw data stand in when none is checked.
    for (int k = 0; k < 4; ++k)
        if (checked(kWorkingSubset[k])) return k;
    return 0;
}

int GraphForm::activeColumn() const {
    return SubsetColumn(activeSubset());
}

bool GraphForm::waitUntil(const std::function<bool()>& done) {
    // done() is tested before the close, so a wait already satisfied returns true even with a
    // close pending. After false the command should end soon, since the close it holds back
    // follows only then.
    while (!done()) {
        if (closePending_ || ctx_.ports.events.quitRequested()) return false;
        if (hooks.waitForEvents)
            hooks.waitForEvents();
        else
            ctx_.ports.events.letAllEvents();
    }
    return true;
}

// ---- The window's life -----------------------------------------------------------------------

void GraphForm::Form_Load() {
    designState();
    PatternStore& store = pattern_.store;
    GraphCurves& c = graph_.curves;
    Trap(
        [&] {
            chart_.setFontScale(1.0);
            chart_.setLegendFontScale(0.9);
            // Points count from 1, so the last X kept can be read only if the vector has more than
            // 32700 elements. Otherwise it is computed, with 32699 steps between point 1 and point
            // 32700.
            if (store.nrPoints > kGraphMaxPoints) {
                Tell(ctx_, kGraphTruncatedMessage);
                // The store itself is cut, so the smaller count remains after the window has
                // closed.
                store.nrPoints = kGraphMaxPoints;
                // The range now ends at the last point kept, so that no writer takes the end
                // of the points dropped.
                if (store.xData.size() > static_cast<std::size_t>(kGraphMaxPoints))
                    store.endX = store.xData[kGraphMaxPoints];
                else
                    store.endX = store.startX + (kGraphMaxPoints - 1) * store.stepX;
            }
            // A negative count is treated as an empty pattern. The buffer's extra element keeps it
            // non-empty even then.
            const std::int32_t n = std::max<std::int32_t>(store.nrPoints, 0);
            const std::size_t count = static_cast<std::size_t>(n);
            chartBuffer_.assign(count + 1, 0.0f);
            c.reset(n);
            chart_.setSubsetCount(1);
            chart_.setPointsPerSubset(n);
            // reset() has just zeroed the columns, so a flag left set would make the next refresh
            // draw a curve of zeros.
            c.smoothedReady = c.backgroundReady = c.ka2Ready = c.peaksReady = false;
            c.rawDataEdited = false;
            c.pickDone = c.pickPointRequested = false;
            c.peakCount = 0;

            chart_.setCursorMode(ChartCursor::None);
            chart_.setAxisLabel(ChartAxis::X, "2 theta /deg.");
            chart_.setAxisLabel(ChartAxis::LeftY, "counts /a.u.");
            for (std::size_t s = 0; s < kLoadLabels.size(); ++s)
                chart_.setSubsetLabel(static_cast<int>(s), kLoadLabels[s]);
            for (std::size_t s = 0; s < kPositionColors.size(); ++s)
                chart_.setSubsetColor(static_cast<int>(s), kPositionColors[s]);
            chart_.setActiveSubset(0);
            chart_.clearMarkers();

            if (hooks.showWindow) hooks.showWindow();
            ctx_.ports.events.letRepaint();

            // Each value is narrowed once and goes both to the curve table, whose points start at
            // 1, and to the buffer, whose elements start at 0.
            for (std::int32_t i = 1; i <= n; ++i) {
                const float y = toSingle(At(store.yData, i));
                c.y(1, i) = y;
                chartBuffer_[static_cast<std::size_t>(i - 1)] = y;
            }
            chart_.setYData(chartBuffer_.data(), count);
            // The same buffer now takes the X values, so the Y transfer has to come before this
            // loop.
            for (std::int32_t i = 1; i <= n; ++i) {
                const float x = toSingle(At(store.xData, i));
                c.x(1, i) = x;
                chartBuffer_[static_cast<std::size_t>(i - 1)] = x;
            }
            chart_.setXData(chartBuffer_.data(), count);

            chart_.redraw();
            // The last step of the load, so an error further up does not hide the main window.
            if (hooks.setMainWindowVisible) hooks.setMainWindowVisible(false);
        },
        [&](const OrvelError&) { AppendToReportPad(ctx_, "An error has occured."); });
}

bool GraphForm::queryUnload() {
    // The close is refused but remembered; guarded() carries it out when the count is back at 0.
    if (running_ > 0) {
        closePending_ = true;
        return false;
    }
    return true;
}

void GraphForm::requestClose() {
    // A command may ask for the close of its own window: the count is then at least 1, and the
    // window stays until the command has returned.
    if (running_ > 0) {
        closePending_ = true;
    } else if (hooks.closeWindow) {
        hooks.closeWindow();
    }
}

void GraphForm::Form_Unload() {
    closePending_ = false;
    // An error in the write-back ends here, so the main window is still shown again below.
    Trap([&] { writeBack(); }, [](const OrvelError&) {});
    graph_.curves.rawDataEdited = false;
    if (hooks.setMainWindowVisible) hooks.setMainWindowVisible(true);
}

void GraphForm::writeBack() {
    PatternStore& store = pattern_.store;
    GraphCurves& c = graph_.curves;
    const std::int32_t n = c.n;
    // An active treated subset settles the matter: the function returns after its question
    // whatever the answer. The question about edited raw data is reached only when none of the
    // three is checked.
    for (int k = 1; k <= 3; ++k) {
        if (!checked(kWorkingSubset[k])) continue;
        if (AskYesNo(ctx_, "Replace raw data with: " + item(kWorkingSubset[k]).caption + " ?") ==
            MsgAnswer::Yes) {
            // Items 1, 2 and 3 have their results in columns 2, 4 and 6, hence 2 * k. Only
            // intensities are replaced; the store keeps its X values.
            for (std::int32_t j = 1; j <= n; ++j)
                At(store.yData, j) = c.y(2 * k, j);
        }
        return;
    }
    if (!c.rawDataEdited) return;
    if (AskYesNo(ctx_, "Keep the changes in the raw data ? ") != MsgAnswer::Yes) return;
    for (std::int32_t j = 1; j <= n; ++j) {
        At(store.yData, j) = c.y(1, j);
        At(store.xData, j) = c.x(1, j);
    }
    // Start, step and end are derived again from the X values just written, so that they follow a
    // changed 2θ scale. The step needs two points, as n - 1 is the divisor.
    if (n >= 1) store.startX = store.xData[1];
    // The step over the whole range: the difference of two neighbouring single-precision values
    // holds only about five significant digits, the mean step over N − 1 intervals holds seven.
    if (n >= 2)
        store.stepX = RoundSignificant(
            (store.xData[static_cast<std::size_t>(n)] - store.xData[1]) / (n - 1), 7);
    // With 3 points, a start of 10 and a step of 0.02, the end becomes 10 + 2 * 0.02 = 10.04.
    store.endX = store.startX + (store.nrPoints - 1) * store.stepX;
    store.hasFullX = true;
}

// ---- Commands ----------------------------------------------------------------------------------

void GraphForm::guarded(const std::function<void()>& work) {
    // A count and not a flag, because a command waiting for events can let another start inside
    // it.
    ++running_;
    Trap(work, [](const OrvelError&) {});
    --running_;
    // Only the outermost command sees 0 here. The request is cleared before the hook runs, so it
    // is carried out once.
    if (running_ == 0 && closePending_) {
        closePending_ = false;
        if (hooks.closeWindow) hooks.closeWindow();
    }
}

void GraphForm::run(std::string_view itemName) {
    for (const GraphCommand& c : GraphCommands()) {
        if (itemName != c.item) continue;
        guarded([&] { c.run(*this); });
        return;
    }
}

void GraphForm::chartDoubleClick() {
    guarded([&] { Chart_GraphDoubleClick(*this); });
}

void GraphForm::chartMarkerPicked(int index) {
    guarded([&] { Chart_MarkerPicked(*this, index); });
}

void GraphForm::mnuGraphRefresh_Click() {
    SetBusyCursor(ctx_, true);
    // refresh() restores the cursor itself when it succeeds; the handler does so after an error
    // and redraws with whatever the chart had received by then.
    Trap([&] { refresh(); },
         [&](const OrvelError&) {
             chart_.redraw();
             SetBusyCursor(ctx_, false);
         });
}

void GraphForm::refresh() {
    GraphCurves& c = graph_.curves;
    const std::int32_t n = c.n;
    const std::size_t points = static_cast<std::size_t>(std::max<std::int32_t>(n, 0));

    for (std::size_t s = 0; s < kPositionColors.size(); ++s)
        chart_.setSubsetColor(static_cast<int>(s), kPositionColors[s]);

    const std::vector<int> columns = ShownColumns(c);
    const int subsets = static_cast<int>(columns.size());
    chart_.setSubsetCount(subsets);
    // Position 0 keeps the raw data label given by the load.
    for (int s = 1; s < subsets; ++s)
        chart_.setSubsetLabel(s, RefreshLabel(columns[static_cast<std::size_t>(s)]));

    // The curves lie end to end in blocks of `points` values: with 3 points, position 2 fills
    // elements 6 to 8. The extra element is not sent; it keeps the buffer non-empty when there are
    // no points.
    chartBuffer_.assign(static_cast<std::size_t>(subsets) * points + 1, 0.0f);
    for (int s = 0; s < subsets; ++s) {
        // yPoints() raises unless the column holds points 0..n, which keeps the copy from y + 1
        // within it. Point 0 is unused and skipped.
        const float* y = c.yPoints(columns[static_cast<std::size_t>(s)]).data();
        std::copy(y + 1, y + 1 + points, chartBuffer_.begin() + static_cast<long>(s * points));
    }
    if (!chart_.setYData(chartBuffer_.data(), static_cast<std::size_t>(subsets) * points))
        Tell(ctx_, kYTransferFailed);
    const float* x = c.xPoints(1).data();
    // The one X column is repeated for each curve, in the same block layout as Y.
    for (int s = 0; s < subsets; ++s)
        std::copy(x + 1, x + 1 + points, chartBuffer_.begin() + static_cast<long>(s * points));
    if (!chart_.setXData(chartBuffer_.data(), static_cast<std::size_t>(subsets) * points))
        Tell(ctx_, kXTransferFailed);

    chart_.clearMarkers();
    const bool showPeaks = c.peaksReady && checked("mnuShowPeaks");
    const bool numbers = checked("mnuShowPeakNumbers");
    // Hidden peaks are parked outside the plot instead of being left out, so marker numbers
    // 1..peakCount stay taken whether or not the peaks show.
    for (int i = 1; i <= c.peakCount; ++i) {
        ChartMarker m;
        m.symbol = MarkerSymbol::Pointer;
        m.color = kRed;
        if (showPeaks) {
            if (numbers) m.text = NumberText(i);
            m.x = c.x(GraphCurves::kPeakX, i);
            m.y = c.y(GraphCurves::kPeakY, i);
        } else {
            m.x = m.y = kParkedMarker;
        }
        chart_.setMarker(i, m);
    }
    const SimulatedPeaks& table = graph_.simulated;
    const bool showSimulated = checked("mnuSimulatePeaks") && table.ready;
    // Limits j to the table's entries, since the subscript below is not range-checked.
    const int simulatedCount = std::min<int>(table.count, SimulatedPeaks::kCapacity);
    for (int j = 1; j <= simulatedCount; ++j) {
        const SimulatedPeak& p = table.entries[static_cast<std::size_t>(j)];
        ChartMarker m;
        m.symbol = MarkerSymbol::Cross;
        if (showSimulated) {
            m.text = NumberText(p.h) + NumberText(p.k) + NumberText(p.l);
            m.x = p.twoTheta;
            m.y = p.intensity;
            m.color = kBlue;
        } else {
            m.x = m.y = kParkedMarker;
            m.color = kRed;
        }
        // Simulated markers follow the found peaks: with peakCount 5, reflection 1 is marker 6.
        chart_.setMarker(c.peakCount + j, m);
    }

    // The corrections change the raw curve, and the treated columns already computed would not
    // follow.
    if (subsets > 1)
        for (const char* name : kCorrections)
            setEnabled(name, false);
    // A treatment done since moves the curves along: the mark follows the active one.
    chart_.setActiveSubset(ChartPosition(c, activeSubset()));
    chart_.redraw();
    SetBusyCursor(ctx_, false);
}

void GraphForm::workingSubset_Click(int k) {
    if (k < 0 || k > 3) Raise(err::SubscriptOutOfRange);
    // All four are cleared before one is set, so a single item is checked; activeSubset() and
    // writeBack() stop at the first they find.
    for (const char* name : kWorkingSubset)
        setChecked(name, false);
    setChecked(kWorkingSubset[k], true);
    chart_.setActiveSubset(ChartPosition(graph_.curves, k));
    chart_.redraw();
}

void GraphForm::mnuShowPeaks_Click() {
    const bool on = !checked("mnuShowPeaks");
    setChecked("mnuShowPeaks", on);
    // Numbers are drawn only with their peaks, so hiding the peaks clears this check too, and
    // showing them again does not bring it back.
    if (!on) setChecked("mnuShowPeakNumbers", false);
    mnuGraphRefresh_Click();
}

void GraphForm::mnuShowPeakNumbers_Click() {
    if (!checked("mnuShowPeaks")) return;
    setChecked("mnuShowPeakNumbers", !checked("mnuShowPeakNumbers"));
    mnuGraphRefresh_Click();
}

void GraphForm::mnuSimulatePeaks_Click() {
    setChecked("mnuSimulatePeaks", !checked("mnuSimulatePeaks"));
    if (hooks.showUnitCellWindow) hooks.showUnitCellWindow();
    // The refresh reads the check just changed, but draws the reflections only if the table has
    // been filled.
    mnuGraphRefresh_Click();
}

void GraphForm::mnuExportUnitCell_Click() {
    if (hooks.exportPeaksToUnitCell) hooks.exportPeaksToUnitCell();
}

void GraphForm::finishTreatment(int k) {
    // Subset 0 is the raw curve, not a treatment's result. The treatment must have set its ready
    // flag before this call, since the refresh shows only flagged columns.
    if (k < 1 || k > 3) Raise(err::SubscriptOutOfRange);
    setEnabled(kWorkingSubset[k], true);
    mnuGraphRefresh_Click();
    // Comes after the refresh, which gives the chart the new curve: with smoothing and background
    // both done, k = 2 marks position 3, which has to exist by then.
    workingSubset_Click(k);
}

// ---- The main window's opener --------------------------------------------------------------

void mnuGraphic_Click(Context& ctx, PatternSession& pattern,
                      const std::function<void()>& openWindow) {
    constexpr const char* kLocation = "An error has occurred, location: mnuGraphic_click ";
    Trap(
        [&] {
            if (!verificadate(ctx, pattern, false, true, true)) {
                AppendToReportPad(ctx, std::string(kLocation) +
                                           " Error in VerificaDate routine: calling by "
                                           "mnuGraphic_Click ");
                return;
            }
            ctx.ports.events.letRepaint();
            PatternStore& s = pattern.store;
            // An end that was never known is the last point's X, so that no writer takes a
            // stale one once the range counts as known.
            if (!s.hasXRange && s.nrPoints >= 1) s.endX = At(s.xData, s.nrPoints);
            s.hasXRange = true;
            // Called last, because the window's load reads the store prepared above. An error that
            // reaches this level is logged by the handler below.
            openWindow();
        },
        [&](const OrvelError& e) { AppendToReportPad(ctx, kLocation + e.description()); });
}

}  // namespace orvel
