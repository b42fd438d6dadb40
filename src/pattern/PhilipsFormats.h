// Files of the Philips diffractometer software: the PC-UDF text format (keyword header, counts
// separated by commas) and the RD/SD binary scan files (read only).
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kPhilipsUdfReader;
extern const PatternReader kPhilipsRdReader;

void mnuPhilips_Click(Context& ctx, PatternSession& pattern);  // Open > "&Philips PC-UDF"
void mnuPhilipsBinary_Click(Context& ctx,
                            PatternSession& pattern);              // Open > "Philips RD/SD, binary"
void mnuSavePhilips_Click(Context& ctx, PatternSession& pattern);  // Save as > "&Philips UDF"

}  // namespace orvel
