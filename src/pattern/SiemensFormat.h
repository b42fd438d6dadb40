// Siemens ASCII files: keyword header lines ("_KEY=value", comments beginning with ";"), the
// line "_COUNTS", then the counts.
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kSiemensReader;

void mnuSiemens_Click(Context& ctx, PatternSession& pattern);      // Open > "&Siemens, ascii"
void mnuSaveSiemens_Click(Context& ctx, PatternSession& pattern);  // Save as > "&Siemens"

}  // namespace orvel
