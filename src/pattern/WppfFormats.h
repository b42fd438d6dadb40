// WPPF/Profit step scans: a title line, a line of header numbers, then the counts in fixed
// fields without separators (ten integers a line, or eight counts with a decimal point).
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kWppfReader;

void mnuWppf_Click(Context& ctx, PatternSession& pattern);       // Open > "&Wppf/Profit"
void mnuSaveWppf1_Click(Context& ctx, PatternSession& pattern);  // Save as > "Wppf/Profit &1"
void mnuSaveWppf2_Click(Context& ctx, PatternSession& pattern);  // Save as > "Wppf/Profit &2"

}  // namespace orvel
