// "Data treatment" > "Find Peaks" > "Sonneveld-Visser": the peaks of the active curve found by
// the two outside programs of the Sonneveld-Visser peak search. Both live in the "peak" folder of
// the program folder and are started there, by full path, with that folder as their working
// folder: "pk_transd.exe" reads the exchange file "ov_pkdta" that the command writes (the title,
// start and step of the pattern and the curve's intensities) and leaves the intensity scale in
// "peakin.dat"; "peak.exe" then leaves the peak list in "lstpk.lst" and its report in "list.lst".
// The exchange files stay in the folder for the user.
#pragma once

#include <cstdint>

namespace orvel {

struct Context;
struct PatternSession;
struct GraphCurves;

inline constexpr const char* kPeakProgramFolder = "peak";
inline constexpr const char* kPeakTransformProgram = "pk_transd.exe";
inline constexpr const char* kPeakSearchProgram = "peak.exe";
inline constexpr const char* kPeakExchangeFile = "ov_pkdta";
inline constexpr const char* kPeakScaleFile = "peakin.dat";
inline constexpr const char* kPeakListFile = "lstpk.lst";
inline constexpr const char* kPeakReportFile = "list.lst";

// The programs take at most this many points; a longer curve is handed over cut to
// kPeakPointsWhenCut points.
inline constexpr std::int32_t kPeakPointLimit = 8980;
inline constexpr std::int32_t kPeakPointsWhenCut = 8800;
// Peaks read back at most.
inline constexpr int kMaxImportedPeaks = 500;

// The command, on the curve of the active subset (0..3). The "peak" folder and both programs
// are looked for first: when one is missing the user reads which, and where it was looked for,
// and nothing else changes. The old peak list stays until "lstpk.lst" is there to be read; from
// then on the list holds what was read, at most kMaxImportedPeaks and at most N peaks, each at
// 1.02 × the intensity scale × its height. The title of the pattern becomes the first line of
// each result file read. Every failure shows one message " Error encountered in
// mnuPeakSonneveld, abort. " with the error's description. True when the peaks are in the list
// and peaksReady is set: the window then enables "Export peaks to " and redraws.
bool mnuPeakSonneveld_Click(Context& ctx, PatternSession& pattern, GraphCurves& curves,
                            int activeSubset);

}  // namespace orvel
