// The Riet7 step-scan format: five header lines (the range in 8-column fields on line 5), then the
// counts in 8-character fields, ten to a line.
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kRiet7Reader;

void mnuRiet7_Click(Context& ctx, PatternSession& pattern);     // Open > "&Riet7 data file"
void mnuSaveRiet_Click(Context& ctx, PatternSession& pattern);  // Save as > "&Riet7 file"

}  // namespace orvel
