// The reader and writer frames: the one piece of code behind every File > Open and File > Save
// as command. A format states only what differs (its texts, its header, its layout); the frame
// does the rest: the store's reset, the file dialog, the busy pointer, the count checks before
// anything is sized, the short-file rule, closing the file, the error trap and the line that names
// the error's cause; for a writer the safe save (the old file stays until the new one is complete).
//
// A reader is its setup and a parse function of its file's bytes:
//     void ParseY(ReaderRun& r) {
//         r.report("The filename is " + r.path());
//         TextReader& in = r.open();
//         r.skipIgnoredLines();
//         ...
//         r.size(n, kY);                        // checked, sized, hasY set
//         for (std::int32_t i = 1; i <= n; ++i) {
//             r.store().yData[i] = ReadFreeFormatItem<double>(in);
//             r.stored(i);
//         }
//         r.reportDone();
//     }
//     const PatternReader kYReader{{.beforeDialog = {kSeparatorLine, "Y data file, ascii"}},
//                                  ParseY};
//     void mnuY_Click(Context& ctx, PatternSession& pattern) { RunReader(ctx, pattern, kYReader); }
// See docs/formats.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "base/Services.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/PatternStore.h"

namespace orvel {

// The arrays a reader sizes (and whose presence flags it sets).
enum StoreArrays : unsigned { kX = 1u, kY = 2u, kEsd = 4u };

// ---- Helpers shared by the formats -------------------------------------------------------------

// `numar_linii`: the number of lines of the file at path, as ReadTextLine splits them (a last
// line without a line end counts, the line end after the last line adds nothing). A file that
// cannot be opened or read gives the count reached (0). Never fails.
void numar_linii(const std::string& intrare, std::int32_t& nr_linii);
std::int32_t numar_linii(const std::string& intrare);

// `remove_spaces`: result = text with every run of two or more blanks made one blank (single
// leading and trailing blanks and tabs stay); text is rewritten to the result too. failed is
// set false, or true when an error occurred.
void remove_spaces(std::string& text, std::string& result, bool& failed);

// True when only blanks, tabs and line ends are left: the free-format data have ended normally.
bool OnlyBlanksLeft(const TextReader& in);

// The current date and time as the report lines show it.
std::string NowText(const Context& ctx);

// The open or save dialog of a tool command that has set the busy pointer: on Cancel (or a failed
// dialog) the name it chooses (inputFileName, outputFileName) is cleared and the pointer reset,
// and the result is false.
bool ChooseToolFile(Context& ctx, FileDialogMode mode);

// A number as every writer takes it: first reduced to 15 significant digits (NumberText, then
// ParseNumberPrefix).
double Reduce15(double value);
// Reduce15, then the numeric mask, then right-aligned in width characters (never cut; width 0:
// not aligned). A writer's loop over the points parses its masks once (ParsedMask).
std::string MaskedField(double value, const ParsedMask& mask, std::size_t width = 0);
std::string MaskedField(double value, std::string_view mask, std::size_t width = 0);
// MaskedField appended to line: a writer's loop builds its lines in one buffer. With setOff, a
// field that fills its width (no blank in front) gets one blank before it when it follows
// another field, so that a reader that splits at blanks still finds its neighbour: for formats
// read as free-format values.
void AppendMaskedField(std::string& line, double value, const ParsedMask& mask,
                       std::size_t width = 0, bool setOff = false);

// Element i of an array of the store; beyond its end: subscript out of range (9).
inline double& At(std::vector<double>& v, long long i) {
    if (i < 0 || static_cast<unsigned long long>(i) >= v.size()) Raise(err::SubscriptOutOfRange);
    return v[static_cast<std::size_t>(i)];
}

// ---- The reader frame --------------------------------------------------------------------------
//
// A reader is a parsing and the dialogue around it. The parsing (`void parse(ReaderRun&)`) reads
// the bytes of one file into the store and reports what it does; it knows no dialog, no pointer
// and no error trap, so that it can run on bytes in memory (ReadPatternBytes: the fuzz entries,
// the tests). The command (RunReader) runs the dialogue around it: the reset, the texts before the
// dialog, the open dialog, the busy pointer, the trap and its report.

enum class ReaderKind {
    Text,    // reads ReaderOptions; a value takes at least one byte of the file
    Binary,  // ignores ReaderOptions; the reset also sets startX, stepX, endX to 0; a point takes
             // recordSize bytes after dataOffset
};

class ReaderRun;
struct PointsRead;

// What a reader states about itself. Everything has the common default.
struct ReaderSetup {
    // How the parsing sees the file.
    ReaderKind kind = ReaderKind::Text;
    std::size_t recordSize = 1;  // Binary: bytes of one point record
    std::size_t dataOffset = 0;  // Binary: where the point records begin
    // Text: the file is read in windows of this many bytes (TextReader), so that a reading holds
    // a window of the file, not all of it; 0: read whole. For a parsing that reads its file
    // through the readings that cross windows (lines, ReadPointsToEnd, the bulk line readings).
    std::size_t window = 0;
    std::string title{};  // dataTitle after the reset

    // The dialogue around it.
    std::vector<std::string> beforeDialog{};  // appended before the file dialog, one append each
    bool busyPointer = false;  // the hourglass from the chosen file to the end (and in the trap)
    // The trap's line: errorLine, followed directly by the error's description when
    // withDescription. An empty errorLine without description appends nothing.
    std::string errorLine = "An error has occured.";
    bool withDescription = false;
    bool descriptionBox = false;  // first shows the description in a box (OK, no title)
    // When set, replaces the three above: what the trap reports (the frame has already closed the
    // file, reset the pointer and applied the short-file rule). Report through the run.
    std::function<void(Context&, ReaderRun&, const OrvelError&)> onError{};
    // After these lines the frame adds the cause line (CauseLine) where they do not name it.
};

// A reader: its setup and its parsing.
struct PatternReader {
    ReaderSetup setup;
    void (*parse)(ReaderRun&);
};

// Where the report lines of a parsing go, and the clock that dates them. A command's lines go to
// the report pad; by default they are dropped and the time is the zero date.
class ReadingLog {
  public:
    virtual ~ReadingLog() = default;
    virtual void report(std::string_view text) {}
    virtual DateTime now() const { return {}; }
};

// One parsing of one file, handed to the format's parse function.
class ReaderRun {
  public:
    // A parsing of the file at path, read from the disk when the parsing first needs it (path is
    // kept by reference: the command's chosen file).
    ReaderRun(PatternSession& pattern, const ReaderSetup& setup, ReadingLog& log,
              const std::string& path)
        : pattern_(pattern), setup_(setup), log_(log), path_(path) {}
    // A parsing of bytes in memory; name stands for the file's name in the report lines.
    ReaderRun(PatternSession& pattern, const ReaderSetup& setup, ReadingLog& log,
              const std::string& name, std::string_view bytes)
        : pattern_(pattern), setup_(setup), log_(log), path_(name) {
        loaded_.emplace(TextReader::fromBytes(bytes, setup.window));
    }

    PatternStore& store() { return pattern_.store; }
    const std::string& path() const { return path_; }

    void report(std::string_view text) { log_.report(text); }
    // text + line break + the current date and time, as one append ("Done..." by default).
    void reportDone(std::string_view text = "Done...");
    // The current date and time as the report lines show it.
    std::string nowText() const;
    // "<ignoreLines> line(s) will be ignored."
    std::string ignoredLinesText() const;

    std::int16_t ignoreLines() const;  // 0 for a binary reader
    bool noHeader() const;             // read now, never cached; false for a binary reader

    // The number of lines of the file as ReadTextLine splits them (numar_linii); a file that
    // cannot be read counts 0 lines (the parsing fails at its open).
    std::int32_t countLines();

    // Opens the file (again: back to its start); the file belongs to the run and is closed when
    // the run ends, normally or in the trap.
    TextReader& open();
    TextReader& file();  // the open file; open() first
    // Skips ignoreLines whole lines (none when ignoreLines <= 0).
    void skipIgnoredLines();
    // The loop counter the skip loop leaves, as a counted loop leaves it (one past its last
    // index; 1 for an empty loop), for error lines that report it. 0 before any loop ran.
    long long loopCounter = 0;

    // The points the file can hold: text, one byte a value; binary, the whole records after
    // dataOffset (the setup's, or the one given, for a format whose data begin where its header
    // says).
    long long fileCanHold() const;
    long long fileCanHold(std::size_t dataOffset) const;
    // The most points a pattern may have (kMaxPatternPoints, unless the session says less).
    long long pointCap() const { return pattern_.pointCap; }
    // Checks count (not finite, negative, beyond canHold or beyond the point cap: subscript out
    // of range, before anything is sized), then resizes each array of `arrays` to indices
    // 0..count (zeros), sets nrPoints and, when setFlags, the presence flags of those arrays.
    std::int32_t size(double count, unsigned arrays, bool setFlags = true);
    // The check alone (for a format that collects values before it sizes).
    void checkCount(double count, long long canHold) const;
    void checkCount(double count) const { checkCount(count, fileCanHold()); }
    std::int32_t size(double count, unsigned arrays, long long canHold, bool setFlags = true);
    // For a binary format whose records run to the end of the file: sized for the count wanted,
    // or for the records the file holds when it holds fewer; the points kept then set endX (the
    // short-file rule), so that start, step and end describe the points there are.
    std::int32_t sizeAsHeld(double wanted, unsigned arrays, long long canHold,
                            bool setFlags = true);
    // For a reader that has read its points before sizing (ReadPointsToEnd): the count check of
    // size(), then the arrays read become the store's (no copy), nrPoints and, when setFlags, the
    // flags of those arrays set.
    std::int32_t sizeWith(PointsRead&& points, bool setFlags = true);
    // Marks point i as read: an error after sizing keeps the points read (short-file rule).
    void stored(std::int32_t i) { stored_ = i; }

    // Frame internals: the short-file rule, and no flag left for an array too short.
    void settleStore();
    void closeFile();
    // The line of a text file where the reading stands (1-based; empty for a binary reader or a
    // file not open).
    std::optional<long long> stoppedAtLine();

  private:
    std::size_t fileBytes() const;
    TextReader& load();
    // nrPoints n and the flags of `arrays` (setFlags), the arrays of the store sized already.
    std::int32_t markSized(std::int32_t n, unsigned arrays, bool setFlags);

    PatternSession& pattern_;
    const ReaderSetup& setup_;
    ReadingLog& log_;
    const std::string& path_;
    std::optional<TextReader> loaded_;  // the file, once opened: its bytes, or a window of them
    bool open_ = false;
    bool sized_ = false;
    std::int32_t stored_ = 0;
};

// The reset before a reading: the four presence flags false, dataTitle = setup.title; a binary
// reader also sets startX, stepX and endX to 0.
void ResetForReading(PatternStore& s, const ReaderSetup& setup);

// endX of the first n points of a step scan: startX + (n - 1) × stepX (nothing for n < 1).
void SetEndFromPoints(PatternStore& s, std::int32_t n);

// The line that names the cause of a reader's error, after the reader's own error lines:
// "The cause: " + the error's description, for a text file followed by " (reading stopped in
// line N)"; when those lines name the description already, "Reading stopped in line N." alone.
// Empty when the lines say it all, and for an error that stops silently (1102).
std::string CauseLine(const OrvelError& e, std::optional<long long> line, bool described);

// Runs one reader command: the texts before the dialog, the file dialog (Cancel: inputFileName
// empty, the store as it was), the reset, the busy pointer, then the parsing inside the trap; at
// the end the file is closed and the pointer reset.
void RunReader(Context& ctx, PatternSession& pattern, const ReaderSetup& setup,
               const std::function<void(ReaderRun&)>& parse);
inline void RunReader(Context& ctx, PatternSession& pattern, const PatternReader& reader) {
    RunReader(ctx, pattern, reader.setup, reader.parse);
}

// The reading of bytes in memory without the dialogue: the reset, the parsing and, after an
// error, the short-file rule. Report lines go to log (name stands for the file's name in them).
// Returns the error the parsing raised, if any.
std::optional<OrvelError> ReadPatternBytes(const PatternReader& reader, std::string_view bytes,
                                           PatternSession& pattern, ReadingLog& log,
                                           const std::string& name = {});

// The points of the store's range as a step-scan header gives it: (endX - startX) / stepX + 1,
// rounded half to even (a zero step, or a quotient that is not finite, raises).
double PointsOfRange(const PatternStore& s);

// After the store is sized for n points: "<n> datapoints to read.", y(1..n) read as free-format
// numbers from in, then "Done...".
void ReadFreeFormatCounts(ReaderRun& r, TextReader& in, std::int32_t n);

// The points of a format whose count is known only once its values are read: for each array of
// the store that `arrays` names, an array of its values at 1..count (element 0 holds no point).
struct PointsRead {
    unsigned arrays = 0;
    std::size_t count = 0;
    std::vector<double> x, y, esd;
};
// The free-format numbers from in's position until only blanks are left (in the bytes before
// end, which stands for the end of the file), in points of one value for each array of `arrays`
// (in the order X, Y, deviation). The arrays get room for the points the numbers' tokens make
// (CountTokens, a first pass over the reader's windows), and grow if there are more. The reading
// goes on through the reader's windows (end, when given, is for a reader of the whole file). At
// most the point cap's worth of points is read; one more value is refused there (the count
// check), without reading on; a last point cut short fails with input past end (62). The store
// is not touched: sizeWith takes the points into it.
PointsRead ReadPointsToEnd(ReaderRun& r, TextReader& in, unsigned arrays,
                           std::size_t end = std::string_view::npos);

// ---- The writer frame --------------------------------------------------------------------------

class WriterRun;

struct WriterSetup {
    std::vector<std::string> startLines;  // appended first, one append each
    bool needRange = false;               // the needs passed to verificadate
    bool needFullX = false;
    bool needY = true;
    // + outputFileName, right after the dialog; empty: the body reports the file itself.
    std::string fileLine = "The filename is ";
    bool busyPointer = false;
    // After the file is written and closed: doneLine, then the date and time, in one append
    // after a line break (dateInSameAppend) or as a second append.
    std::string doneLine;
    bool dateInSameAppend = false;
    std::string errorLine = "An error has occured.";
    // When set, replaces errorLine.
    std::function<void(WriterRun&, const OrvelError&)> onError;
};

class WriterRun {
  public:
    WriterRun(Context& ctx, PatternSession& pattern, const WriterSetup& setup)
        : ctx_(ctx), pattern_(pattern), setup_(setup) {}

    Context& ctx() { return ctx_; }
    PatternSession& pattern() { return pattern_; }
    PatternStore& store() { return pattern_.store; }
    const std::string& path() const { return ctx_.chosen.outputFileName; }
    void report(std::string_view text);

    // The output, created on first use: a temporary file beside the chosen one, which replaces
    // it once the body is done (SafeFile). A body that reports something between creating the
    // file and writing to it calls out() first.
    TextWriter& out();
    void line(std::string_view text) { WriteLine(out(), text); }  // text + CR LF

    // Frame internals: the new file put in place, or dropped (the old one stays).
    void closeFile();
    void dropFile() { file_.reset(); }

  private:
    Context& ctx_;
    PatternSession& pattern_;
    const WriterSetup& setup_;
    std::optional<SafeFile> file_;
};

// The 2θ range a writer puts in its header: the store's start, step and end when hasXRange is
// set; else the range of the X values, xData(1), xData(2) - xData(1) and xData(nrPoints) (step 0
// for a single point). Call it after the check has made sure of the X values.
struct HeaderRange {
    double start = 0.0;
    double step = 0.0;
    double end = 0.0;
};
HeaderRange RangeForHeader(PatternStore& s);

// Writes values 1..n of v as lines of perLine fields, each MaskedField(value, mask, width) with
// nothing between the fields (AppendMaskedField with setOff); a last, shorter line holds the
// remainder.
void WriteFieldLines(WriterRun& w, std::vector<double>& v, std::int32_t n, int perLine,
                     std::string_view mask, std::size_t width, bool setOff = false);

// Runs one writer command: the start lines, the check with the format's needs, the save dialog
// (Cancel: nothing more), the file line, the busy pointer, body (writes the new file), putting
// the new file in place, the done line and the date. The trap writes the error line and then
// the line that the old file is unchanged (UnchangedFileLine): nothing of a failed save stays.
void RunWriter(Context& ctx, PatternSession& pattern, const WriterSetup& setup,
               const std::function<void(WriterRun&)>& body);

}  // namespace orvel
