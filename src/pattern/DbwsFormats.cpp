/*
 * Reads and writes two fixed-column layouts with one shared set of routines; a RangeLayout
 * constant passed along carries what differs. On reading, a parse function counts the lines, opens
 * the file and hands over to ReadBlock, which sizes the store before the intensities go in, while
 * RunReader supplies the file dialog and the error trap. On writing, SaveRangeFile fills a
 * WriterSetup and RunWriter calls back into WriteRangeFile.
 */
#include "pattern/DbwsFormats.h"

#include <string>
#include <string_view>

#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/FieldLines.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

// What tells the two layouts apart.
struct RangeLayout {
    // The two constants set only perLine; width 8, offset 0, no end word and unpadded records are
    // the defaults of FieldLines.
    FieldLines values;
    const char* endMask;      // the header's end field
    const char* valueMask;    // an intensity
    const char* titlePrefix;  // before the header's title text
    const char* noTitle;      // the title of a header of 25 characters or fewer
    const char* writerLine;   // the writer's identification and completion lines
    const char* writtenLine;
    bool writerBusy;  // the writer shows the busy pointer
};

const RangeLayout kDbws{
    {8},
    "#0.000##",
    "#####0. ",
    kProgramTitle,
    kProgramTitle,
    "Output in DBWS format.",
    "DBWS file written, it seems to be ok...Check and adjust the output data to your needs.",
    false};
const RangeLayout kLhpm{
    {10},
    "###0.0##",
    "#######0",
    "",
    " no title ",
    "Output in LHPM format.",
    "LHPM file saved, it seems to be ok...Check and adjust the output data to your needs.",
    true};

// Mask of the header's start and step in both layouts; the end field takes its mask from the
// layout.
constexpr const char* kRangeMask = "#0.000##";
// Left open at the end: each reader appends its own number of values a line and the closing
// parenthesis.
constexpr const char* kIncompleteLine =
    "This error is trapped, you get this message if you have an incomplete line at the end of "
    "file (i.e. the nr. data is not a multiple of ";

// ParseNumberPrefix of the 8 columns from `from` (0-based); past the end of the line: 0.
double HeaderField(std::string_view line, std::size_t from) {
    // substr throws when from lies beyond the end, so a short header line is caught first. A field
    // cut off by the line end is read from the columns that are there.
    return from < line.size() ? ParseNumberPrefix(line.substr(from, 8)) : 0.0;
}

// One block: the header line (or the headerless count), the store sized, the intensity lines.
void ReadBlock(ReaderRun& r, const RangeLayout& f, std::int32_t lines) {
    PatternStore& s = r.store();
    double count = 0;
    if (!r.noHeader()) {
        // Set before the intensities are read, so that settleStore can recompute endX from start
        // and step when they run short.
        s.hasXRange = true;
        const std::string line = ReadTextLine(r.file());
        s.startX = HeaderField(line, 0);
        s.stepX = HeaderField(line, 8);
        s.endX = HeaderField(line, 16);
        // The three fields take columns 1 to 24 and column 25 is skipped, so the title begins at
        // column 26.
        s.dataTitle = line.size() > 25 ? f.titlePrefix + line.substr(25) : f.noTitle;
        // Both ends of the range are points, hence the + 1: start 10, end 20 and step 0.02 give
        // 500 steps and 501 points. Rounding absorbs the binary error of the division.
        count = RoundHalfEven<std::int32_t>(checkedDiv(s.endX - s.startX, s.stepX)) + 1.0;
        r.report("Domain in header ; start, step, end :" + NumberText(s.startX) + ", " +
                 NumberText(s.stepX) + ", " + NumberText(s.endX));
        r.report("The number of points is " + NumberText(count));
    } else {
        // The most that the lines could hold: 100 lines with 2 ignored give 8 * 98 = 784 for DBWS.
        // If the values end earlier, ReadFieldLines raises an error and settleStore cuts nrPoints
        // to the values found.
        count =
            static_cast<double>(f.values.perLine) * (static_cast<double>(lines) - r.ignoreLines());
        r.report(
            "The X range is not defined; the number of points is set to maximum possible for this "
            "file.");
    }
    // The limit counts the header and the ignored lines as well, so it is an upper bound; it keeps
    // a wild count in the header from sizing a huge array.
    const std::int32_t n = r.size(count, kY, FieldLinesCanHold(lines, f.values));
    ReadFieldLines(r, n, f.values);
}

// For the report only; the limit that size() enforces does not take off the ignored lines. The
// 64-bit factors keep the product from overflowing.
std::string CapacityText(const RangeLayout& f, std::int32_t lines, const ReaderRun& r) {
    return IntegerText(static_cast<long long>(f.values.perLine) *
                       (static_cast<long long>(lines) - r.ignoreLines()));
}

void WriteRangeFile(TextWriter& out, const PatternStore& s, const RangeLayout& f) {
    const std::string range = MaskedField(s.startX, kRangeMask, 8) +
                              MaskedField(s.stepX, kRangeMask, 8) +
                              MaskedField(s.endX, f.endMask, 8);
    WritePrintItems(out, {{range, PrintItem::Sep::Comma}, {s.dataTitle.substr(0, 30)}});
    // Points are indexed from 1, so yData needs nrPoints + 1 elements; checked once here, because
    // the loop indexes without a check.
    if (s.nrPoints < 0 || s.yData.size() <= static_cast<std::size_t>(s.nrPoints))
        Raise(err::SubscriptOutOfRange);
    const int perLine = f.values.perLine;
    const ParsedMask value(f.valueMask);
    std::string line;
    for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
        AppendMaskedField(line, s.yData[static_cast<std::size_t>(i)], value, 8);
        // A line goes out when it is full or at the last point: 20 points at 8 a line give lines
        // of 8, 8 and 4.
        if (i % perLine == 0 || i == s.nrPoints) {
            WriteLine(out, line);
            line.clear();
        }
    }
}

void SaveRangeFile(Context& ctx, PatternSession& pattern, const RangeLayout& f) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, f.writerLine};
    setup.needRange = true;
    setup.fileLine = "The file is ";
    setup.busyPointer = f.writerBusy;
    setup.doneLine = f.writtenLine;
    // RunWriter calls the lambda before it returns, so the captured reference to f stays valid.
    RunWriter(ctx, pattern, setup, [&f](WriterRun& w) { WriteRangeFile(w.out(), w.store(), f); });
}

}  // namespace

void WriteDbwsDataFile(TextWriter& out, const PatternStore& s) {
    WriteRangeFile(out, s, kDbws);
}

namespace {

void ParseDbws(ReaderRun& r) {
    r.report(std::string(kSeparatorLine) + "\r\n" + r.path() +
             " open; this file is supposed to be a DBWS file");
    // The count reads through the file, and open() then goes back to its start; the report needs
    // the count before any value is read.
    const std::int32_t lines = r.countLines();
    r.report("This file has " + NumberText(lines) + " lines.\r\n" + r.ignoredLinesText());
    r.report("Maximum allowed data sets : " + CapacityText(kDbws, lines, r));
    r.open();
    r.skipIgnoredLines();
    ReadBlock(r, kDbws, lines);
    r.closeFile();
    r.report("Done, " + r.nowText() + "\r\n" + kSeparatorLine);
}

void ParseLhpm(ReaderRun& r) {
    r.report(kSeparatorLine);
    r.report(r.path() +
             " open; this file is supposed to be a LHPM file, ten values on each line are to be "
             "read.");
    const std::int32_t lines = r.countLines();
    r.report("This file has " + NumberText(lines) + " lines.");
    r.report(r.ignoredLinesText());
    r.report("Maximum allowed data number is " + CapacityText(kLhpm, lines, r));
    // The reference is valid only until closeFile, which destroys the reader.
    TextReader& in = r.open();
    // Block after block; each replaces the one before. Blank lines at the end start no further
    // block.
    while (!OnlyBlanksLeft(in)) {
        // The ignored lines are skipped before each block, not only at the top of the file.
        r.skipIgnoredLines();
        ReadBlock(r, kLhpm, lines);
    }
    r.closeFile();
    r.reportDone();
}

}  // namespace

// No onError is set, so the trap of RunReader writes errorLine to the report.
const PatternReader kDbwsReader{
    {.title = kProgramTitle,
     .busyPointer = true,
     .errorLine =
         std::string("An error has occured (EOF related ?)...\r\n") + kIncompleteLine + "8)"},
    ParseDbws};
const PatternReader kLhpmReader{
    {.errorLine = std::string("An error has occured...\r\n") + kIncompleteLine + "10)"}, ParseLhpm};

void mnuDbws_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kDbwsReader);
}

void mnuOpenLHPM_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kLhpmReader);
}

void mnuSaveDbws_Click(Context& ctx, PatternSession& pattern) {
    SaveRangeFile(ctx, pattern, kDbws);
}

void mnuSaveLHPM_Click(Context& ctx, PatternSession& pattern) {
    SaveRangeFile(ctx, pattern, kLhpm);
}

}  // namespace orvel
