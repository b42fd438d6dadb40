// The main window's GSAS tools: the HSTDMP table of a GSAS listing extracted to "_hstdmp.dat",
// and a GSAS R/ascii reflection list converted to SHELX reflection lines. Neither goes through
// the pattern store.
#pragma once

namespace orvel {

struct Context;
struct PatternSession;

// The extract's name, relative: it goes into the current folder.
inline constexpr const char* kHstdmpFile = "_hstdmp.dat";

void mnuHstdmpold_Click(Context& ctx,
                        PatternSession& pattern);  // Tools > "Read &HSTDMP from GSAS lst file"
void mnu_reflist_Click(Context& ctx,
                       PatternSession& pattern);  // Tools > "Read REFLIST from &GSAS/rfl file "

}  // namespace orvel
