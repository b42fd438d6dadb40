// GSAS constant-wavelength raw-data files: a title line, an optional instrument-parameter line,
// the BANK line (point count, 2θ start and step in hundredths of a degree, bin type CONST) and
// the records, either ESD (pairs of intensity and deviation, 5 a line) or STD (10 fields a line:
// a counter in 2 columns and the intensity in 6).
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kGsasEsdReader;
extern const PatternReader kGsasStdReader;

void mnuGsasESD_Click(Context& ctx, PatternSession& pattern);      // Open > "Gsas - CW &ESD"
void mnuGsasSTD_Click(Context& ctx, PatternSession& pattern);      // Open > "&Gsas - CW STD"
void mnuSaveGsasESD_Click(Context& ctx, PatternSession& pattern);  // Save as > "Gsas - CW &ESD"
void mnuSaveGsasSTD_Click(Context& ctx, PatternSession& pattern);  // Save as > "&Gsas - CW STD"

}  // namespace orvel
