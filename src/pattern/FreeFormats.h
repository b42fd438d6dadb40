// Plain text files of numbers without a header of their own: the free-format readers (values
// separated by blanks, commas or line ends), the Line readers (one point per line) and the Y, XY
// and XYZ writers (one point per line behind a title line).
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kFreeYReader;
extern const PatternReader kFreeXYReader;
extern const PatternReader kFreeXYZReader;
extern const PatternReader kLineYReader;
extern const PatternReader kLineXYReader;
extern const PatternReader kLineXYZReader;

void mnuY_Click(Context& ctx, PatternSession& pattern);    // Open > "&Y - free ascii"
void mnuXY_Click(Context& ctx, PatternSession& pattern);   // Open > "&X, Y - free ascii"
void mnuXYZ_Click(Context& ctx, PatternSession& pattern);  // Open > "X, Y, &Z - free ascii"
void mnuAscii1_Click(Context& ctx,
                     PatternSession& pattern);  // Open > "&Line" > "the first value, as Y"
void mnuAscii2_Click(Context& ctx,
                     PatternSession& pattern);  // Open > "&Line" > "the first 2 values, as XY"
void mnuAscii3_Click(Context& ctx,
                     PatternSession& pattern);  // Open > "&Line" > "the first 3 values, as XYZ"

void mnuSaveY_Click(Context& ctx, PatternSession& pattern);    // Save as > "&Y - ascii"
void mnuSaveXY_Click(Context& ctx, PatternSession& pattern);   // Save as > "&X, Y - ascii"
void mnuSaveXYZ_Click(Context& ctx, PatternSession& pattern);  // Save as > "X, Y, &Z - ascii"

}  // namespace orvel
