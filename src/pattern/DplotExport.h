// File > Save as > "a DPLOT file": the pattern as one curve of the DPLOT plotting program.
#pragma once

namespace orvel {

struct Context;
struct PatternSession;

void mnuExportDplot_Click(Context& ctx, PatternSession& pattern);

}  // namespace orvel
