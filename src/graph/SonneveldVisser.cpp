#include "graph/SonneveldVisser.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ProcessRunner.h"
#include "base/SafeFile.h"
#include "base/Services.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "graph/GraphCurves.h"
#include "graph/PeakList.h"
#include "graph/Treatment.h"
#include "pattern/Frames.h"
#include "pattern/PatternStore.h"

namespace orvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNotice =
    "This use the method of Sonneveld and Visser and most of their routine. You can adjust the "
    "parameters listed in the table of the graph for your data.";
constexpr const char* kCutMessage =
    "The routine PeakSearch of Sonneveld and Visser is limited to 9000 points. The search will be "
    "made only for the first 9000 points ";
constexpr const char* kDetectedQuestion =
    " peaks have been detected. The details of the peaks are saved in the file List.lst, "
    "subdirectory \\PEAK. Do you want to see the list now ? ";
constexpr const char* kNoPeaks = "No peaks detected under these conditions...";
constexpr const char* kTrapMessage = " Error encountered in mnuPeakSonneveld, abort. ";

constexpr const char* kRangeMask = "#0.000##";
constexpr std::size_t kRangeWidth = 8;
constexpr const char* kIntensityMask = "#######0.00#";
constexpr std::size_t kIntensityWidth = 12;
constexpr int kIntensitiesPerLine = 10;
constexpr const char* kZeroField = "        0.0 ";

// A file of the folder that is missing or cannot be used: the error says which and where.
[[noreturn]] void RaiseFor(int number, const std::string& name, const std::string& folder) {
    Raise(number, ErrorDescription(number) + ": " + name + " in " + folder);
}

void RequireFolder(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        Raise(err::PathNotFound, ErrorDescription(err::PathNotFound) + ": " + folder);
}

void RequireProgram(const std::string& folder, const std::string& name) {
    const ProgramLocation program = LocateProgramIn(folder, name);
    if (program.error != 0) RaiseFor(program.error, name, folder);
}

// Runs a program of the folder and waits for it; its exit code is not examined, a start that
// failed ends the command.
void RunProgram(Context& ctx, const std::string& folder, const std::string& name) {
    const std::int32_t result = RunInFolderWaitAndCloseFinished(ctx, folder, name);
    if (const int failure = StartFailureNumber(result)) RaiseFor(failure, name, folder);
}

TextReader OpenResult(const std::string& folder, const std::string& name) {
    const std::string path = FindFileIgnoringCase(folder, name);
    if (path.empty()) RaiseFor(err::FileNotFound, name, folder);
    return TextReader::open(path);
}

// The title; start and step in fields of 8; the first n / 10 full lines of ten intensities in
// fields of 12 (the points after them are not handed over); a closing line of ten zeros. An old
// exchange file is replaced only once the new one is complete.
void WriteExchangeFile(const std::string& path, const PatternStore& store, WorkingPoints<double>& y,
                       std::int32_t n) {
    WriteFileSafely(path, [&](TextWriter& out) {
        WriteLine(out, store.dataTitle);
        WriteLine(out, MaskedField(store.startX, kRangeMask, kRangeWidth) +
                           MaskedField(store.stepX, kRangeMask, kRangeWidth));
        const ParsedMask intensity(kIntensityMask);
        std::string line;
        for (std::int32_t j = 1; j <= n / kIntensitiesPerLine; ++j) {
            line.clear();
            for (int k = 1; k <= kIntensitiesPerLine; ++k)
                AppendMaskedField(line, y(kIntensitiesPerLine * (j - 1LL) + k), intensity,
                                  kIntensityWidth);
            WriteLine(out, line);
        }
        line.clear();
        for (int k = 1; k <= kIntensitiesPerLine; ++k)
            line += kZeroField;
        WriteLine(out, line);
    });
}

// "peakin.dat": the title, then four numbers, the fourth the intensity scale.
float ReadIntensityScale(const std::string& folder, PatternStore& store) {
    TextReader in = OpenResult(folder, kPeakScaleFile);
    store.dataTitle = ReadTextLine(in);
    float scale = 0;
    for (int k = 1; k <= 4; ++k)
        scale = ReadFreeFormatItem<float>(in);
    return scale;
}

// "lstpk.lst": the title, the peak count, then position, height and a third number per peak.
// The old list goes once the file is open. The list takes the entries read whole, also when the
// file fails; a count beyond what the list can hold fails with subscript out of range after the
// entries that fit.
void ReadPeakList(const std::string& folder, PatternStore& store, GraphCurves& curves,
                  float scale) {
    TextReader in = OpenResult(folder, kPeakListFile);
    curves.peaksReady = false;
    curves.peakCount = 0;
    store.dataTitle = ReadTextLine(in);
    const std::int16_t announced = ReadFreeFormatItem<std::int16_t>(in);
    const int room = std::min<std::int32_t>(kMaxImportedPeaks, store.nrPoints);
    std::vector<Peak> peaks;
    try {
        for (int k = 1; k <= std::min<int>(announced, room); ++k) {
            const float position = ReadFreeFormatItem<float>(in);
            const float height = ReadFreeFormatItem<float>(in);
            ReadFreeFormatItem<float>(in);
            const double scaled = double{scale} * height;
            peaks.push_back({position, toSingle(scaled + 0.02 * scaled)});
        }
    } catch (...) {
        ReplacePeakList(curves, peaks);
        throw;
    }
    ReplacePeakList(curves, peaks);
    if (announced > room) Raise(err::SubscriptOutOfRange);
}

// Offers the programs' report; the text editor opens it without being waited for.
void OfferReport(Context& ctx, const std::string& folder, std::int16_t count) {
    MessageRequest q;
    q.text = IntegerText(count) + kDetectedQuestion;
    q.title = kProgramTitle;
    q.buttons = MsgButtons::YesNo;
    q.defaultButton = 2;
    if (ctx.ports.messages.show(q) != MsgAnswer::Yes) return;
    std::string report = FindFileIgnoringCase(folder, kPeakReportFile);
    if (report.empty()) report = (fs::path(folder) / kPeakReportFile).string();
    // The peaks are found: an editor that cannot be started does not undo them.
    if (!StartTextEditor(ctx, {report}, 1)) ShowMessage(ctx, kTextEditorMissing);
}

}  // namespace

bool mnuPeakSonneveld_Click(Context& ctx, PatternSession& pattern, GraphCurves& curves,
                            int activeSubset) {
    PatternStore& store = pattern.store;
    const std::string folder = (fs::path(ctx.programFolder) / kPeakProgramFolder).string();
    const bool ok = Trap(
        [&] {
            RequireFolder(folder);
            RequireProgram(folder, kPeakTransformProgram);
            RequireProgram(folder, kPeakSearchProgram);
            ctx.currentFolder = folder;  // the peak folder stays current after the command

            if (FirstUseThisRun(ctx, "mnuPeakSonneveld")) ShowMessage(ctx, kNotice);
            ctx.ports.events.letRepaint();

            const int column = SubsetColumn(activeSubset);
            std::int32_t n = store.nrPoints;
            if (n > kPeakPointLimit) {
                n = kPeakPointsWhenCut;
                ShowMessage(ctx, kCutMessage);
            }
            WorkingPoints<double> y(n);
            for (std::int32_t i = 1; i <= n; ++i)
                y(i) = curves.y(column, i);

            // A result left by an earlier run, under any letter case, must not pass for this
            // run's.
            for (const char* name :
                 {kPeakExchangeFile, kPeakScaleFile, kPeakReportFile, kPeakListFile})
                RemoveFilesIgnoringCase(folder, name);
            WriteExchangeFile((fs::path(folder) / kPeakExchangeFile).string(), store, y, n);
            ctx.ports.events.letRepaint();

            RunProgram(ctx, folder, kPeakTransformProgram);
            ctx.ports.events.letRepaint();
            const float scale = ReadIntensityScale(folder, store);

            RunProgram(ctx, folder, kPeakSearchProgram);
            ctx.ports.events.letRepaint();
            ReadPeakList(folder, store, curves, scale);
            if (curves.peakCount < 1) Raise(err::InputCheck, kNoPeaks);

            OfferReport(ctx, folder, curves.peakCount);
            ctx.ports.events.letRepaint();
            curves.peaksReady = true;
        },
        [&](const OrvelError& e) { ShowMessage(ctx, kTrapMessage + e.description()); });
    SetBusyCursor(ctx, false);
    return ok;
}

}  // namespace orvel
