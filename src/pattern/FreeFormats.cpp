/*
 * Reads and writes patterns as plain text columns of Y, X and Y, or X, Y and deviation. Constant
 * layout tables hold what tells the readers apart, and two shared parse functions do the work. The
 * free readers take values wherever they stand and learn the count from the reading; the line
 * readers count lines first, size the store, then fill it one line per point. The commands hand a
 * setup and a parse or body function to RunReader or RunWriter, which run the dialogue and the
 * error trap around it.
 */
#include "pattern/FreeFormats.h"

#include <string>
#include <vector>

#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

// ---- Free-format readers -----------------------------------------------------------------------

// What tells the three free readers apart: the values of one point and their texts.
struct FreeLayout {
    int values;  // 1: Y; 2: X, Y; 3: X, Y, deviation
    const char* identification;
    const char* noHeaderLine;
    bool countLinesFirst;    // the XY reader reports the ignored lines and the line count early
    bool countBeforeSizing;  // the Y reader reports the count before sizing, with a colon
    // Swaps the default error line for one that reports r.loopCounter; set for the XY layout only.
    bool loopCounterInError;
};

constexpr FreeLayout kFreeY{
    1, "Y data file, ascii", "There are no header for this file type...", false, true, false};
constexpr FreeLayout kFreeXY{
    2, "X, Y : ascii file.", "There is no header for this file type...", true, false, true};
constexpr FreeLayout kFreeXYZ{
    3, "X, Y, Z : ascii file.", "There are no header for this file type...", false, false, false};

// The bits follow the column order X, Y, deviation, except that a lone column is Y: 1 gives 2, 2
// gives 1 | 2 = 3, and 3 gives 1 | 2 | 4 = 7.
unsigned ArraysOf(int values) {
    return values == 1 ? kY : values == 2 ? (kX | kY) : (kX | kY | kEsd);
}

ReaderSetup FreeSetup(const FreeLayout& f) {
    ReaderSetup setup;
    // Reading by windows works here because ReadPointsToEnd carries on across window borders.
    setup.window = TextReader::kWindow;
    setup.beforeDialog = {kSeparatorLine, f.identification};
    if (f.loopCounterInError) {
        setup.onError = [](Context&, ReaderRun& r, const OrvelError&) {
            // The counter is what the last finished loop left: after skipping 2 lines it is 3, and
            // an error while the values are read reports that 3. Once 10 points are in the store
            // it is 11.
            r.report("An error has occured, counter in the loop was " + NumberText(r.loopCounter));
        };
    }
    return setup;
}

void ParseFree(ReaderRun& r, const FreeLayout& f) {
    PatternStore& s = r.store();
    r.report("The filename is " + r.path());
    if (f.countLinesFirst) {
        r.report(r.ignoredLinesText());
        // Counting comes before the open; a file that cannot be read is reported with 0 lines here
        // and fails at r.open().
        r.report("This file has " + NumberText(r.countLines()) + " lines");
    }
    // The reset before a reading clears flags and title but not this count, so an error before
    // sizeWith would otherwise leave the previous pattern's number of points.
    s.nrPoints = 0;
    TextReader& in = r.open();
    if (!f.countLinesFirst) r.report(r.ignoredLinesText());
    r.skipIgnoredLines();

    // Whole groups up to the end of the values, read in one pass: blanks and empty lines after
    // the last value end the data, an incomplete group fails. The values read become the
    // store's arrays, sized for the groups read (the count a counting pass would give).
    PointsRead points = ReadPointsToEnd(r, in, ArraysOf(f.values));
    // Taken before points is moved from. The Y layout reports it ahead of the count check in
    // sizeWith, so the line appears even when that check refuses the count.
    const auto groups = static_cast<long long>(points.count);
    if (f.countBeforeSizing) r.report("The number of points is: " + NumberText(groups));
    const std::int32_t n = r.sizeWith(std::move(points));
    if (!f.countBeforeSizing) r.report("The number of points is " + NumberText(n));
    if (!r.noHeader()) r.report(f.noHeaderLine);
    r.loopCounter = static_cast<long long>(n) + 1;  // as the point loop leaves it
    // Marked before the steps below, so that an error raised by At still keeps the n points read.
    r.stored(n);
    r.closeFile();
    if (f.values == 2) {
        // Start and step come from the first two points alone: X values 10.00 and 10.02 give start
        // 10.00 and step 0.02. Later spacing is not compared, and At raises when there is no
        // second point.
        s.startX = At(s.xData, 1);
        s.stepX = At(s.xData, 2) - At(s.xData, 1);
    }
    r.reportDone();
}

// The parse function of one layout.
template <const FreeLayout& layout>
void ParseFreeLayout(ReaderRun& r) {
    // PatternReader holds a plain function pointer, which cannot carry a layout along, so the
    // layout is bound as a template argument. That needs an object with static storage, as the
    // constexpr tables are.
    ParseFree(r, layout);
}

// ---- Line readers ------------------------------------------------------------------------------

struct LineLayout {
    int values;
    const char* location;  // in the error line
    const char* openText;  // after the file name
    // Followed by the line count less the ignored lines, which is the number of points sized for.
    const char* capacityText;
    bool joinedReports;  // the XYZ reader joins its first report lines and ends with a rule
};

constexpr LineLayout kLineY{1, "mnuAscii1", " open; data read as 1 record per line, ascii ",
                            "Maximum allowed data number is ", false};
constexpr LineLayout kLineXY{2, "mnuAscii2", " open; data read as 2 records per line, ascii ",
                             "Maximum allowed points ", false};
constexpr LineLayout kLineXYZ{3, "mnuAscii3", " open; data read as X, Y, Z values per line, ascii ",
                              "Maximum allowed data number is ", true};

// No text is set for before the dialog: ParseLines appends the separator itself, once a file has
// been chosen.
ReaderSetup LineSetup(const LineLayout& f) {
    ReaderSetup setup;
    setup.window = TextReader::kWindow;
    setup.errorLine = std::string("An error has occured (location: ") + f.location + ").";
    return setup;
}

void ParseLines(ReaderRun& r, const LineLayout& f) {
    PatternStore& s = r.store();
    const std::int32_t lines = r.countLines();
    const std::string count = "This file has " + NumberText(lines) + " lines.";
    if (f.joinedReports) {
        r.report(std::string(kSeparatorLine) + "\r\n" + r.path() + f.openText);
        r.report(count + "\r\n" + r.ignoredLinesText());
    } else {
        r.report(kSeparatorLine);
        r.report(r.path() + f.openText);
        r.report(count);
        r.report(r.ignoredLinesText());
    }
    // A file of 100 lines with 2 ignored gives 98 points. More ignored lines than the file has
    // makes this negative, which r.size refuses before anything is sized.
    const long long wanted = static_cast<long long>(lines) - r.ignoreLines();
    r.report(f.capacityText + NumberText(wanted));
    const std::int32_t n = r.size(static_cast<double>(wanted), ArraysOf(f.values));

    TextReader& in = r.open();
    r.skipIgnoredLines();
    // Points start at element 1, so the bulk readings get a pointer past element 0. Take these
    // pointers only after r.size, since resizing may move the arrays; an array without elements
    // gives null.
    const auto from1 = [](std::vector<double>& v) { return v.empty() ? nullptr : v.data() + 1; };
    double* const columns[3] = {from1(s.xData), from1(s.yData), from1(s.esdData)};
    std::size_t done = 0;
    try {
        // A single column goes to columns[1], the Y array; with 2 or 3 values the columns fill
        // from X onwards.
        if (f.values == 1)
            ReadLinePrefixes(in, columns[1], static_cast<std::size_t>(n), done);
        else
            ReadLineValues(in, static_cast<std::size_t>(f.values), columns,
                           static_cast<std::size_t>(n), done);
    } catch (...) {
        // Passes on how far the bulk reading came, so the short-file rule keeps those points; the
        // rethrow leaves the reporting to the frame's trap.
        r.stored(static_cast<std::int32_t>(done));
        throw;
    }
    r.stored(n);
    r.closeFile();
    r.reportDone();
    if (f.joinedReports) r.report(kSeparatorLine);
}

template <const LineLayout& layout>
void ParseLineLayout(ReaderRun& r) {
    ParseLines(r, layout);
}

// ---- Writers -----------------------------------------------------------------------------------

constexpr const char* kMaskY = "######0.000##";
// The field widths used below equal the mask lengths, 13 for X and Y and 11 for the deviation:
// 12.5 becomes "12.500" behind 7 blanks. A longer number is not cut and widens its line.
constexpr const char* kMaskX = "######0.000##";
constexpr const char* kMaskXwithEsd = "######0.00###";
constexpr const char* kMaskEsd = "######0.00#";

// The title is cut to 30 characters; a shorter or empty one is used as it is. This is the single
// line before the points, so reading the file back with one ignored line starts at point 1.
std::string TitleLine(Context& ctx, PatternSession& pattern, const char* separator) {
    return pattern.store.dataTitle.substr(0, 30) + " modified by " + kProgramTitle + separator +
           NowText(ctx);
}

}  // namespace

const PatternReader kFreeYReader{FreeSetup(kFreeY), ParseFreeLayout<kFreeY>};
const PatternReader kFreeXYReader{FreeSetup(kFreeXY), ParseFreeLayout<kFreeXY>};
const PatternReader kFreeXYZReader{FreeSetup(kFreeXYZ), ParseFreeLayout<kFreeXYZ>};
const PatternReader kLineYReader{LineSetup(kLineY), ParseLineLayout<kLineY>};
const PatternReader kLineXYReader{LineSetup(kLineXY), ParseLineLayout<kLineXY>};
const PatternReader kLineXYZReader{LineSetup(kLineXYZ), ParseLineLayout<kLineXYZ>};

void mnuY_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kFreeYReader);
}
void mnuXY_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kFreeXYReader);
}
void mnuXYZ_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kFreeXYZReader);
}

void mnuAscii1_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kLineYReader);
}
void mnuAscii2_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kLineXYReader);
}
void mnuAscii3_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kLineXYZReader);
}

void mnuSaveY_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    // The Y writer keeps the default needs, without full X values, because its body touches yData
    // only.
    setup.startLines = {kSeparatorLine, "Y datafile"};
    setup.doneLine = "Y ascii file written; one record per line...";
    setup.dateInSameAppend = true;
    RunWriter(ctx, pattern, setup, [&](WriterRun& w) {
        PatternStore& s = w.store();
        w.line(TitleLine(ctx, pattern, " "));
        const ParsedMask y(kMaskY);
        std::string line;
        for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
            line.clear();
            AppendMaskedField(line, At(s.yData, i), y, 13);
            w.line(line);
        }
    });
}

void mnuSaveXY_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, "XY data file, ascii."};
    // The body reads xData at every point, so the check before the dialog must ask for the X
    // values.
    setup.needFullX = true;
    setup.doneLine = "X, Y ascii file written; one record per line...";
    RunWriter(ctx, pattern, setup, [&](WriterRun& w) {
        PatternStore& s = w.store();
        w.line(TitleLine(ctx, pattern, "  -  "));
        const ParsedMask x(kMaskX), y(kMaskY);
        std::string line;
        for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
            const long long k = i;
            line.clear();
            AppendMaskedField(line, At(s.xData, k), x, 13);
            // The comma parts the columns even where a number fills its 13 characters, so setOff
            // stays false.
            line += ",   ";
            AppendMaskedField(line, At(s.yData, k), y, 13);
            w.line(line);
        }
    });
}

void mnuSaveXYZ_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, "XYZ data file."};
    setup.needFullX = true;
    setup.doneLine = "X ,Y ,Z ascii file; one record per line, done...";
    RunWriter(ctx, pattern, setup, [&](WriterRun& w) {
        PatternStore& s = w.store();
        w.line(TitleLine(ctx, pattern, " "));
        const ParsedMask x(kMaskXwithEsd), y(kMaskY), esd(kMaskEsd);
        std::string line;
        for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
            const long long k = i;
            line.clear();
            AppendMaskedField(line, At(s.xData, k), x, 13);
            line += ",   ";
            AppendMaskedField(line, At(s.yData, k), y, 13);
            line += ",   ";
            AppendMaskedField(line, At(s.esdData, k), esd, 11);
            w.line(line);
        }
    });
}

}  // namespace orvel
