// MAC Science binary scans: a 1024-byte header text with the scan range, then one record of two
// signed 32-bit integers per point (2θ in 1/10000 degree, counts). MXP18 files (UNIX) hold them
// most significant byte first, MAC Science (Windows NT) files least significant byte first.
#pragma once

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

extern const PatternReader kMxp18Reader;
extern const PatternReader kMacScienceReader;

void mnumxp18_Click(Context& ctx, PatternSession& pattern);  // Open > "&MXP18 (unix), binary"
void mnuMacScience_Click(Context& ctx,
                         PatternSession& pattern);  // Open > "MAC Science (Win NT), binary"

}  // namespace orvel
