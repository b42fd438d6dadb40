// The three corrections at the end of the graph window's menu "Data treatment": they change the
// raw curve (curveY column 1 or curveX column 1) by a constant the user types, whatever the
// active subset, and mark rawDataEdited so that the window's close can offer to keep the change.
// The window disables them once more than one curve is shown.
#pragma once

namespace orvel {

struct Context;
struct GraphCurves;

enum class Correction {
    IntensityFactor,  // "Apply Intensity correction factor": Y := v × Y, v in 0..1000
    IntensityOffset,  // "Add a constant to Intensity ": Y := v + Y, v in -1500..1500
    ZeroShift,        // "Apply zero correction (2 theta)": X := v + X, v in -15..15
};

// Asks for v and applies the correction to points 1..N. A value outside the range shows the
// correction's message; Cancel, an answer that is not a number or a value beyond single
// precision ends the command silently. Nothing is changed unless every point could be. True
// when the curve was changed: the window then redraws.
bool ApplyCorrection(Context& ctx, GraphCurves& curves, Correction which);

}  // namespace orvel
