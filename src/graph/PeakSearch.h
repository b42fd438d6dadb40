// "Find Peaks" > "Simple search (second derivative)": the peaks of the active curve from the
// minima of its smoothed second derivative, above a threshold in percent.
//
// Arrays here are indexed as the curves are: elements 1..N, element 0 unused.
#pragma once

#include <span>
#include <vector>

#include "graph/PeakList.h"

namespace orvel {

struct Context;
struct GraphCurves;

// The 7-point quadratic second-derivative weights (5, 0, −3, −4, −3, 0, 5) / 42 on points
// 4..N − 4 of y; D of the other points is 0.
std::vector<double> SecondDerivative(std::span<const float> y);

// The 7-point quadratic smoothing (−2, 3, 6, 7, 6, 3, −2) / 21 of points 4..N − 4 in one forward
// pass over d itself: d(i − 3..i − 1) are already smoothed when d(i) is, and the points outside
// 4..N − 4 take part as they stand. Each sum is held in single precision.
void SmoothDerivativeInPlace(std::vector<double>& d);

// Of two neighbours in the list closer than mergeDistance in 2θ, the weaker goes (on equal
// intensities the lower-angle one), scanning from the start; an entry once dropped is compared
// with nothing more. Entries whose intensity is 0 or negative go too.
void MergeClosePeaks(std::vector<Peak>& peaks, float mergeDistance);

// The search itself, on curveY column `column` with the threshold p (0.01..90 %): fills the
// peak list. More than 1998 candidates, or no peak left, fail with an input check (1101) whose
// description is the message to show. Sets the busy pointer; stepX gives the merge distance.
void FindPeaksBySecondDerivative(Context& ctx, GraphCurves& curves, int column, float p,
                                 double stepX);

// The command on the curve of the active subset (workingSubset 0..3): its notice the first time
// in a run, the threshold question, the search, and the
// error trap (the input checks' message, then the trap's line on the report pad). A threshold
// refused or not given keeps the old peak list; past that the old list is gone. True when peaks
// were found (peaksReady set): the window then redraws and enables "Export peaks to ".
bool mnuGraphPeaks_Click(Context& ctx, GraphCurves& curves, int activeSubset, double stepX);

}  // namespace orvel
