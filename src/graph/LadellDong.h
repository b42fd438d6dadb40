// K-alpha-2 stripping by the Ladell/Dong method, "Data treatment" > "Remove K alpha 2" >
// "Ladell/Dong method": the K-alpha-2 line is a histogram of n slices, each a wavelength ratio
// and a weight; walking from low to high 2θ, each point loses the weighted sum of the already
// stripped intensity at its slices' K-alpha-1 counterparts, and the stripped curve is then
// smoothed with the seven-point quadratic Savitzky-Golay weights. The tables belong to the
// copper pair. The stripped curve goes into curveY column 6, what was removed into column 7,
// and ka2Ready is set.
#pragma once

#include <cstdint>
#include <span>

namespace orvel {

struct Context;
struct GraphCurves;

struct Ka2Slice {
    double wavelengthRatio;  // the K-alpha-1 wavelength over the slice's wavelength
    double weight;           // the slice's intensity relative to the K-alpha-1 line
};

// The built-in histogram of n slices (3, 5, 7, 9, 15 or 25), slice 1 nearest to K-alpha-1;
// empty for any other n.
std::span<const Ka2Slice> Ka2HistogramTable(int n);

// The 2θ (degrees) of the K-alpha-1 counterpart of a slice at twoTheta: the angle at which the
// K-alpha-1 wavelength diffracts from the spacing that diffracts the slice's wavelength at
// twoTheta.
double SliceAngle(double twoTheta, double wavelengthRatio);

// Strips the curve of column into columns 6 and 7 with the table's slices. The point grid
// starts at the graph's first 2θ with the given step; a slice whose counterpart lies before the
// first point adds nothing. The first n and the last n + 1 points are divided by 1 + ratio
// instead. Faults (fewer points than n, a zero step, a counterpart beyond the grid) are raised
// before anything is written.
void LadellDongStrip(Context& ctx, GraphCurves& curves, int column,
                     std::span<const Ka2Slice> slices, double ratio, double stepX);

// "Ladell/Dong method": the number of slices and the ratio (0.01..0.99), then LadellDongStrip on
// the active subset's curve with the stored step, under the busy pointer. True when the result
// is written: the window then enables "K alpha 2 stripped", refreshes and makes it the active
// subset (kSubsetKa2).
bool mnuKa2Dong_Click(Context& ctx, GraphCurves& curves, int activeSubset, double stepX);

}  // namespace orvel
