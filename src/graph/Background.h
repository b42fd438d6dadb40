// Background removal under the active curve of the graph window, "Data treatment" > "Remove
// background": automatically, by iterative peak clipping on every e-th point with straight lines
// between the samples (the method of Sonneveld and Visser), or through a least-squares polynomial
// through points the user picks on the chart. Both write the background into curveY column 5 and
// the curve minus the background into column 4, and set backgroundReady.
//
// A command that returns true has written its result: the window then enables "Background
// stripped", refreshes (mnuGraphRefresh_Click) and makes it the active subset
// (workingSubset_Click with kSubsetBackground).
#pragma once

#include <cstdint>
#include <string>

#include "base/Matrix.h"

namespace orvel {

struct Context;
struct GraphCurves;

// ---- Automatic mode ---------------------------------------------------------------------------

// The clipping of one run on the curve of column: samples at points 2, 2 + e, ... up to N − 1,
// `iterations` sweeps that lower a sample standing at least its threshold (the curvature at the
// start, 0 once clipped) above the mean of itself and its two neighbours to that mean, the
// background interpolated between the samples and the curve's own values where no two samples
// enclose a point. Columns 5 and 4 are written for every point 1..N. Fewer points than e: the
// subscript error, nothing written.
void AutomaticBackground(GraphCurves& curves, int column, std::int16_t interval, float curvature,
                         std::int16_t iterations);

// "Automatic mode ": the once-per-run notice, the sampling interval (5..50), the curvature
// constant (0.1..3) and the number of iterations (1..100), then AutomaticBackground on the active
// subset's curve. Every refusal and fault ends the command silently with nothing written.
bool mnuBackgroundAutomatic_Click(Context& ctx, GraphCurves& curves, int activeSubset);

// ---- Manual mode ------------------------------------------------------------------------------

inline constexpr int kMaxPickedPoints = 100;

// What the manual mode needs of the graph window while the user picks points on the chart.
class BackgroundPickingView {
  public:
    virtual ~BackgroundPickingView() = default;
    // On: "Done" and the "Set point" item shown in the menu bar, the menus File, Data treatment,
    // Active subset and Options disabled. Off: the two items hidden, the four menus enabled.
    virtual void setPickingMenus(bool picking) = 0;
    virtual void setSetPointCaption(const std::string& caption) = 0;
    // The chart's point cursor on (picking) or off.
    virtual void setPointCursor(bool on) = 0;
    // Lets the window's events run until "Set point" or "Done" has been chosen or the window
    // closes; false when it closes (the picking is abandoned).
    virtual bool waitForPick() = 0;
    // The index from 0 of the data point under the chart's cursor; -1 when there is none.
    virtual long long cursorPointIndex() = 0;
};

// The caption of "Set point" when point k is the next to be picked: "&Set point: k <ALT+S>".
std::string SetPointCaption(int k);

// Column 5 of every point := the polynomial of the degree with coef(1..degree + 1) at
// u = (2θ − centre) / scale of the point, summed from the constant term up in single precision;
// column 4 := the curve of column minus it.
void PolynomialBackground(GraphCurves& curves, int column, std::int16_t degree, const Vector& coef,
                          double centre = 0, double scale = 1);

// "Manual mode ": asks the degree (1..9), lets the user pick up to 100 points of the active curve
// (its 2θ and its intensity at the point under the cursor) until "Done", the 100th point or the
// window's close, fits the polynomial through them and removes it. The menus and the cursor
// return to their normal state on every way out.
bool mnuBackgroundManual_Click(Context& ctx, GraphCurves& curves, int activeSubset,
                               BackgroundPickingView& view);

// "Set point": asks the waiting manual mode to take the point under the cursor.
void mnuSetPoint_Click(GraphCurves& curves);
// "Done": ends the picking; pending events run once.
void mnuSelectDone_Click(Context& ctx, GraphCurves& curves);

}  // namespace orvel
