/*
 * Moves GSAS raw data between text files and the pattern store, in a layout with deviations (ESD)
 * and one without (STD). A reader command goes through RunReader to a parse function, which counts
 * the lines, opens the file, skips the ignored lines and gets the point count from ReadHeader or,
 * without a header, from the line count. Only then are the arrays sized and filled, from index 1.
 * A writer command goes through RunWriter to WriteHeader and then WriteRecords, which share the
 * store and must agree on the number of points per record.
 */
#include "pattern/GsasFormats.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/FieldLines.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

constexpr const char* kRemoveSpacesFailed = "An error has occured in remove_spaces routine.";
// Header lines and a short last record are padded to this width. Full records reach it by
// themselves: 5 points of 8 + 8 columns, or 10 points of 2 + 6.
constexpr std::size_t kLineWidth = 80;
// A further bank ends the first one's values; the last record is filled up to ten fields.
const FieldLines kStdFields{10, 8, 2, "BANK", true};

// Changes only the ASCII letters, whatever the locale. The result is a copy used for comparing;
// the text being read keeps its case.
std::string Upper(std::string_view text) {
    std::string u(text);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// The tokens are views into the caller's text, so that text must outlive them and stay unchanged.
// Only blanks separate: a tab stays inside its token, and a run of blanks gives no empty tokens.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(' ', pos)) != std::string_view::npos) {
        // The last token may run to the end of the line, where find gives npos. The min turns that
        // into the line's size, so pos stops there and the next search ends the loop.
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        tokens.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

// The tokens of a BANK line from its "BANK" token on; without one (found false), all the
// line's tokens, the first standing where "BANK" would.
std::vector<std::string_view> BankTokens(std::string_view line, bool anyCase, bool& found) {
    std::vector<std::string_view> tokens = Tokens(line);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The whole token must match, so "BANK1" does not count.
        if (anyCase ? Upper(tokens[i]) == "BANK" : tokens[i] == "BANK") {
            found = true;
            tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i));
            return tokens;
        }
    }
    found = false;
    return tokens;
}

// What the two readers do differently around the BANK line.
struct GsasHeader {
    // Besides the wording of the messages, this decides two rules: the ESD reader accepts BANK in
    // capitals only while STD takes any case, and a blank-collapsing failure ends ESD quietly but
    // raises an error in STD.
    bool esd;
    int perLine;  // values a line without a header
};

// The title, the instrument-parameter line when there is one, and the BANK line: sets dataTitle,
// startX, stepX, endX and hasXRange and returns the announced point count. Empty when the ESD
// reader's blank-collapsing failed (the command then ends).
std::optional<double> ReadHeader(ReaderRun& r, const GsasHeader& g) {
    PatternStore& s = r.store();
    TextReader& in = r.file();
    s.dataTitle = ReadTextLine(in);
    const std::string title(ReportText(s.dataTitle));
    r.report(g.esd ? "The title for this line is\r\n" + title
                   : "The title in this file is " + title);
    std::string line = ReadTextLine(in);
    if (g.esd) r.report("INSTRUMENT PARAMETER statement will be ignored, if any.");
    // The phrase is exactly 20 characters long. A shorter line is compared as it is and cannot
    // match; it is then taken as the BANK line itself.
    if (Upper(std::string_view(line).substr(0, 20)) == "INSTRUMENT PARAMETER") {
        if (!g.esd) r.report("Instrument parameter not used.");
        line = ReadTextLine(in);
    }
    // The tokens below are views into this string, so it has to live until the last of them is
    // parsed.
    std::string collapsed;
    bool failed = false;
    remove_spaces(line, collapsed, failed);
    bool found = false;
    // A missing BANK is only reported. The line is still read by position, so it needs at least
    // seven tokens either way.
    const auto tokens = BankTokens(collapsed, !g.esd, found);
    if (!found)
        r.report(g.esd ? "Something may be wrong, here...Where is the statement BANK ?"
                       : "Something may be wrong...");
    // Tested after the BANK message, so a failure can produce both reports. Nothing but the title
    // has been stored at this point.
    if (failed) {
        if (!g.esd) Raise(err::InputCheck, kRemoveSpacesFailed);
        r.report(kRemoveSpacesFailed);
        return std::nullopt;
    }
    // BANK, bank number, NCHAN, NREC, CONST, start x 100, step x 100, ...
    if (tokens.size() < 7) Raise(err::InvalidCall);
    const double count = RoundHalfEven<std::int32_t>(ParseNumberPrefix(tokens[2]));
    if (g.esd) r.report("The number of data points is " + NumberText(count));
    // With "BANK 1 2000 400 CONST 1000 2 0 0 ESD" the start is 1000 / 100 = 10, the step 0.02 and
    // the end 1999 * 0.02 + 10 = 49.98. The end uses count - 1 because the first point lies on the
    // start.
    s.startX = ParseNumberPrefix(tokens[5]) / 100;
    s.stepX = ParseNumberPrefix(tokens[6]) / 100;
    s.endX = (count - 1) * s.stepX + s.startX;
    if (g.esd)
        r.report("Domain in header ; start, step, end :" + NumberText(s.startX) + ", " +
                 NumberText(s.stepX) + ", " + NumberText(s.endX));
    s.hasXRange = true;
    return count;
}

// The announced count, or the headerless one from the line count.
std::optional<double> CountOf(ReaderRun& r, const GsasHeader& g, std::int32_t lines) {
    if (!r.noHeader()) return ReadHeader(r, g);
    // Each remaining line counts as full: 41 lines with 1 ignored give 5 * 40 = 200 points for
    // ESD. No title or range is set on this path.
    return static_cast<double>(g.perLine) * (static_cast<double>(lines) - r.ignoreLines());
}

// Only lengthens: text already wider than 80 columns comes back uncut, so the title is cut before
// it gets here.
std::string Padded(std::string text) {
    if (text.size() < kLineWidth) text.append(kLineWidth - text.size(), ' ');
    return text;
}

// The title line (cut or padded to 80 columns) and the BANK line of a file of records of
// `perRecord` values.
void WriteHeader(WriterRun& w, int perRecord, const char* binType) {
    const PatternStore& s = w.store();
    w.line(Padded(s.dataTitle.substr(0, kLineWidth)));
    // Rounds up, so a partly filled last record is counted: 2001 points at 5 a record give 2005 /
    // 5 = 401, while 2000 give 2004 / 5 = 400. The wider type keeps the addition from overflowing
    // for a very large count.
    const long long records = (static_cast<long long>(s.nrPoints) + perRecord - 1) / perRecord;
    // Start and step are written times 100 and ReadHeader divides by 100 again, so a start of 10
    // goes out as 1000. The order of the fields must match the token positions used there.
    w.line(Padded("BANK 1 " + NumberText(s.nrPoints) + " " + IntegerText(records) + " CONST " +
                  NumberText(s.startX * 100) + " " + NumberText(s.stepX * 100) + " 0 0 " +
                  binType));
}

// Writes the fields of points 1..nrPoints, `perRecord` to a line; a last shorter line is padded
// to 80 columns.
template <class Field>
void WriteRecords(WriterRun& w, int perRecord, Field field) {
    // The callback must append to the line and not replace it, as a record is built up over
    // several calls.
    PatternStore& s = w.store();
    std::string line;
    for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
        field(line, i);
        // The line is cleared after each full record, so it holds text after the loop only when
        // the count is no multiple of perRecord. Twelve points at 5 a line give two full lines and
        // one with two points.
        if (i % perRecord == 0) {
            w.line(line);
            line.clear();
        }
    }
    if (!line.empty()) w.line(Padded(line));
}

WriterSetup GsasWriterSetup(const char* startLine, const std::string& binType) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, startLine};
    // The BANK line is built from startX and stepX, so a pattern without a range has nothing to
    // put there.
    setup.needRange = true;
    setup.fileLine = "The requested file is ";
    setup.doneLine =
        "GSAS " + binType + " file written. Attention: you may have to adjust the datafile.";
    return setup;
}

void ParseGsasEsd(ReaderRun& r) {
    PatternStore& s = r.store();
    r.report(kSeparatorLine);
    r.report(r.path() + " open; this file is supposed to be a GSAS ESD file");
    const std::int32_t lines = r.countLines();
    r.report("This file has " + NumberText(lines) + " lines.");
    TextReader& in = r.open();
    r.report(r.ignoredLinesText());
    // The header lines are counted too, so this is an upper limit and not the number of points.
    // Multiplying as long long avoids overflow.
    r.report("Maximum allowed data number is " +
             IntegerText(5LL * (static_cast<long long>(lines) - r.ignoreLines())));
    r.skipIgnoredLines();
    const auto count = CountOf(r, {true, 5}, lines);
    // ReadHeader has already reported the reason.
    if (!count) return;
    const std::int32_t n = r.size(*count, kY | kEsd);
    for (std::int32_t i = 1; i <= n; ++i) {
        // Intensity and deviation alternate in the file, so these two reads must keep their order.
        // They go by separators and not by columns, so the pairs need not stand five to a line.
        s.yData[static_cast<std::size_t>(i)] = ReadFreeFormatItem<double>(in);
        s.esdData[static_cast<std::size_t>(i)] = ReadFreeFormatItem<double>(in);
        r.stored(i);
    }
    r.closeFile();
    r.report("Done, " + r.nowText() + "\r\n" + kSeparatorLine);
}

void ParseGsasStd(ReaderRun& r) {
    r.report("The input filename is " + r.path());
    const std::int32_t lines = r.countLines();
    r.report("This file has " + NumberText(lines) + " lines, " + NumberText(r.ignoreLines()) +
             " will be ignored.");
    r.open();
    r.skipIgnoredLines();
    // The value can be taken without a test: ReadHeader returns empty only for the ESD reader and
    // raises an error for this one.
    const double count = *CountOf(r, {false, 10}, lines);
    // The announced count is passed together with what the counted lines can hold in this layout,
    // so the header is not the only measure of the size.
    const std::int32_t n = r.size(count, kY, FieldLinesCanHold(lines, kStdFields));
    ReadFieldLines(r, n, kStdFields);
    r.reportDone();
}

}  // namespace

const PatternReader kGsasEsdReader{{.busyPointer = true,
                                    .errorLine = "Something is wrong here, location: mnuGsasESD, ",
                                    .withDescription = true},
                                   ParseGsasEsd};
const PatternReader kGsasStdReader{
    {.beforeDialog = {kSeparatorLine, "Reading a GSAS STD type file."},
     .busyPointer = true,
     .onError =
         [](Context&, ReaderRun& r, const OrvelError& e) {
             r.report(
                 "Something is wrong here...This error may appear in case of an incomplete line. ");
             r.report("location: mnuGsasSTD, " + e.description());
         }},
    ParseGsasStd};

void mnuGsasESD_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kGsasEsdReader);
}

void mnuGsasSTD_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kGsasStdReader);
}

void mnuSaveGsasESD_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup = GsasWriterSetup("Trying to save GSAS ESD file. Checking data.", "ESD");
    setup.onError = [](WriterRun& w, const OrvelError&) {
        w.report("An error has occured.");
        w.report(NowText(w.ctx()));
    };
    RunWriter(ctx, pattern, setup, [](WriterRun& w) {
        PatternStore& s = w.store();
        WriteHeader(w, 5, "ESD");
        // Parsed once for all points. The lambda may hold it by reference because WriteRecords
        // finishes with the lambda before it returns.
        const ParsedMask whole("######0.");
        WriteRecords(w, 5, [&s, &whole](std::string& line, std::int32_t i) {
            AppendMaskedField(line, At(s.yData, i), whole, 8);
            AppendMaskedField(line, At(s.esdData, i), whole, 8);
        });
    });
}

void mnuSaveGsasSTD_Click(Context& ctx, PatternSession& pattern) {
    RunWriter(ctx, pattern, GsasWriterSetup("Trying to save a GSAS STD file. Checking...", "STD"),
              [](WriterRun& w) {
                  PatternStore& s = w.store();
                  WriteHeader(w, 10, "STD");
                  const ParsedMask count("#####0");
                  WriteRecords(w, 10, [&s, &count](std::string& line, std::int32_t i) {
                      // The two counter columns are left blank. With the 6 columns of the
                      // intensity that makes 8 a point and 80 for a full record.
                      line += "  ";
                      AppendMaskedField(line, At(s.yData, i), count, 6);
                  });
              });
}

}  // namespace orvel
