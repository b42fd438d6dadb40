// K-alpha-2 stripping by the Rachinger recursion, "Data treatment" > "Remove K alpha 2" >
// "Rachinger method": walking from low to high 2θ, the K-alpha-2 intensity that a point's
// K-alpha-1 intensity produces at its K-alpha-2 angle is subtracted there. The stripped curve goes
// into curveY column 6, what was removed into column 7, and ka2Ready is set.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvel {

struct Context;
struct GraphCurves;

// The K-alpha-1 and K-alpha-2 wavelengths (Å) of the tubes this command knows.
struct KalphaPair {
    const char* code;  // the first two letters of the tube's answer, in upper case
    double lambda1;
    double lambda2;
};

inline constexpr KalphaPair kKalphaPairTable[] = {
    {"CU", 1.54056, 1.54439}, {"CR", 2.2897, 2.2936},   {"MO", 0.7093, 0.71359},
    {"AG", 0.5594, 0.56379},  {"CO", 1.78896, 1.79285}, {"FE", 1.93604, 1.93998},
};

// The tube named by the first two characters of an answer, in any letter case; null for none.
const KalphaPair* FindKalphaPair(std::string_view answer);

// Strips the curve of column into columns 6 and 7. ratio is the K-alpha-2 to K-alpha-1
// intensity ratio; the K-alpha-1 source of a point's K-alpha-2 position is the point `shift`
// places below it. The step is X(2) − X(1) of the graph. Faults (fewer than two points, a point
// at 2θ = 0: the input check "Untrappeable error...", an angle beyond the curve) are raised
// before anything is written.
void RachingerStrip(Context& ctx, GraphCurves& curves, int column, const KalphaPair& tube,
                    double ratio, std::int16_t shift);

// "Rachinger method": the once-per-run notice, the tube, the ratio (0.01..0.99) and the shift
// constant (0..50), then RachingerStrip on the active subset's curve under the busy pointer.
// True when the result is written: the window then enables "K alpha 2 stripped", refreshes and
// makes it the active subset (kSubsetKa2).
bool mnuGraphK2strip_Click(Context& ctx, GraphCurves& curves, int activeSubset);

}  // namespace orvel
