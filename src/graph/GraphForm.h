// The graph window's form state: the load, the refresh, the close with its write-back, the
// active subset, the menu items' states and the small commands. The window (graph/ui/FrmGraph)
// only binds its menu bar and its chart to it; every command of the window runs through run(),
// which finds the item's handler in the command table (GraphCommands.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Chart.h"

namespace orvel {

struct Context;
struct PatternSession;
struct GraphSession;
struct GraphCurves;
struct SimulatedPeaks;

// The state of one menu item.
struct GraphItemState {
    std::string caption;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

// Texts the window shows.
inline constexpr const char* kGraphTruncatedMessage =
    "The graph can show only 32700 data points; data in memory will be reduced to this amount.";
inline constexpr const char* kYTransferFailed =
    "An error occured in the DLL transfer routine (Ydata array)...";
inline constexpr const char* kXTransferFailed =
    "An error occured in the DLL transfer routine (Xdata array)...";

inline constexpr int kGraphMaxPoints = 32700;
inline constexpr double kParkedMarker = -10000.0;  // a marker placed here lies outside the plot

class GraphForm {
  public:
    // What the form asks of its window and of the windows around it. An empty hook does nothing.
    struct Hooks {
        std::function<void()> showWindow;                     // show the graph window itself
        std::function<void(bool)> setMainWindowVisible;       // show or hide the main window
        std::function<void()> closeWindow;                    // close the graph window now
        std::function<void(const std::string&)> itemChanged;  // a menu item's state changed
        std::function<void()> showUnitCellWindow;             // the unit-cell window's Show
        std::function<void()> exportPeaksToUnitCell;          // "UnitCell window (this program)"
        // Lets every event run, user input included, waiting for the next one when none is
        // pending (unset: the event pump's letAllEvents).
        std::function<void()> waitForEvents;
    };

    GraphForm(Context& ctx, PatternSession& pattern, GraphSession& graph, ChartPort& chart);
    GraphForm(const GraphForm&) = delete;
    GraphForm& operator=(const GraphForm&) = delete;

    Hooks hooks;

    Context& ctx() { return ctx_; }
    PatternSession& pattern() { return pattern_; }
    GraphCurves& curves();
    SimulatedPeaks& simulated();
    ChartPort& chart() { return chart_; }

    // ---- The window's life -------------------------------------------------------------------
    // The load step: menus back to their design state, the curve table re-initialised from the
    // store (cut to 32700 points), the chart set up and given the raw curve.
    void Form_Load();
    // A close request: false while a command of the window runs (the close is then carried out
    // when the command ends); true when the window may close.
    bool queryUnload();
    // The close: the write-back questions and their effect on the store, then the main window
    // shows again. Runs once per close.
    void Form_Unload();
    // Asks the window to close, at once or when the running command ends.
    void requestClose();
    bool closePending() const { return closePending_; }
    bool commandRunning() const { return running_ > 0; }

    // ---- Commands ----------------------------------------------------------------------------
    // The Click of a menu item: its handler from the command table, under the window's guard
    // (an error it lets through is cleared; a close asked for meanwhile follows its end). An
    // item without a handler does nothing.
    void run(std::string_view item);
    // The chart's notifications, under the same guard.
    void chartDoubleClick();
    void chartMarkerPicked(int index);

    void mnuGraphRefresh_Click();
    void workingSubset_Click(int k);
    void mnuShowPeaks_Click();
    void mnuShowPeakNumbers_Click();
    void mnuSimulatePeaks_Click();
    void mnuGraphGeneralOptions_Click() { chart_.optionsDialog(); }
    void mnuCustomizeGraph_Click() { chart_.customizeDialog(); }
    void mnuGraphExport_Click() { chart_.exportDialog(); }
    void mnuExportUnitCell_Click();

    // A nested wait inside a command: lets every event run until done() holds (true) or a
    // close of the window or the program's end is asked for (false).
    bool waitUntil(const std::function<bool()>& done);

    // The closing steps of a treatment whose result is subset k (1..3): the subset becomes
    // selectable, the chart is redrawn and the subset becomes the active one.
    void finishTreatment(int k);

    // ---- The active subset -------------------------------------------------------------------
    int activeSubset() const;  // the checked item k of "Active subset:", 0..3
    int activeColumn() const;  // its curveY column: 1, 2, 4 or 6

    // ---- Menu items --------------------------------------------------------------------------
    // The state of an item of the menu table; an unknown name: subscript out of range (9).
    const GraphItemState& item(std::string_view name) const;
    bool checked(std::string_view name) const { return item(name).checked; }
    void setChecked(std::string_view name, bool on);
    void setEnabled(std::string_view name, bool on);
    void setVisible(std::string_view name, bool on);
    void setCaption(std::string_view name, std::string caption);

  private:
    void guarded(const std::function<void()>& work);
    void designState();
    GraphItemState& state(std::string_view name);
    void changed(std::string_view name);
    void refresh();
    void writeBack();

    Context& ctx_;
    PatternSession& pattern_;
    GraphSession& graph_;
    ChartPort& chart_;
    std::map<std::string, GraphItemState, std::less<>> items_;
    std::vector<float> chartBuffer_;  // staging buffer of the values handed to the chart
    int running_ = 0;
    bool closePending_ = false;
};

// The main window's "&Graphic ": checks the stored pattern (intensities and one X per point),
// marks its X range as known and opens the graph window through openWindow (which loads it,
// shows it and hides the main window). A failed check or error is logged to the report pad.
void mnuGraphic_Click(Context& ctx, PatternSession& pattern,
                      const std::function<void()>& openWindow);

}  // namespace orvel
