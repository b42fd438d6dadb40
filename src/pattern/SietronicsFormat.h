// The Sietronics CPI format: a title, the 2θ range one number per line, header lines up to
// "SCANDATA", then one count per line.
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kSietronicsReader;

void mnuOpenSietronics_Click(Context& ctx, PatternSession& pattern);  // Open > "Sietronics - CPI"
void mnuSaveSietronics_Click(Context& ctx,
                             PatternSession& pattern);  // Save as > "Sietronics - &CPI"

}  // namespace orvel
