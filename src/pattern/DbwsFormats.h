// The DBWS and LHPM data files: one header line with the 2θ start, step and end in 8-column
// fields and a title, then the intensities in 8-column fields, 8 a line (DBWS) or 10 a line
// (LHPM). No 2θ per point, no deviations.
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;
struct PatternStore;
class TextWriter;

// The pattern as a DBWS data file: the header line, then yData(1..nrPoints) eight to a line.
// The one writer of this layout (the Save as command and the Rietveld data dump both call it).
void WriteDbwsDataFile(TextWriter& out, const PatternStore& s);

extern const PatternReader kDbwsReader;
extern const PatternReader kLhpmReader;

void mnuDbws_Click(Context& ctx, PatternSession& pattern);      // Open > "&Dbws file"
void mnuSaveDbws_Click(Context& ctx, PatternSession& pattern);  // Save as > "&Dbws file"
void mnuOpenLHPM_Click(Context& ctx, PatternSession& pattern);  // Open > "LHPM file"
void mnuSaveLHPM_Click(Context& ctx, PatternSession& pattern);  // Save as > "LHPM file"

}  // namespace orvel
