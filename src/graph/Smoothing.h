// The three smoothings of the graph window's menu "Data treatment" > "Smooth". Each reads the
// curve of the active subset (workingSubset 0..3), writes the smoothed curve into column 2 and the
// raw minus smoothed values into column 3 (at every point), and sets smoothedReady.
//
// Column 2 is written point by point in increasing order while the input is read, so with
// "Smoothed data" active (column 2) the earlier points of each window already hold their new
// values: the curve is smoothed in place.
//
// Each returns true when the run succeeded; the window then enables "Smoothed data", redraws
// (mnuGraphRefresh_Click) and makes "Smoothed data" the active subset (workingSubset_Click 1).
#pragma once

namespace orvel {

struct Context;
struct GraphCurves;

// "Savitzky-Golay (parabola)": the 7-point quadratic filter on points 8..N − 8; points 1..7 and
// N − 7..N of column 2 take the input values. No question is asked. A fault (a curve of fewer
// than 9 points) clears smoothedReady and shows its description.
bool mnuSmoothSavitzkyParabola_Click(Context& ctx, GraphCurves& curves, int activeSubset);

// "Adjacent averaging": the mean over 2n + 1 points, n (1..9) asked for.
bool mnuSmoothAdjacent_Click(Context& ctx, GraphCurves& curves, int activeSubset);

// "Moving-Window": a least-squares polynomial of degree p (1..6) over 2n + 1 points (n 1..15),
// fitted per point in u = (X − X(j)) / h, h the window's mean spacing, and taken at u = 0; shows
// its notice the first time it is used in a run.
bool mnuGraphSmoothSG_Click(Context& ctx, GraphCurves& curves, int activeSubset);

}  // namespace orvel
