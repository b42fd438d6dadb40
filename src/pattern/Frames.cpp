/*
 * Runs the file commands of a pattern: RunReader and RunWriter do the dialog, busy pointer, report
 * lines and error trap, and call a format's own function in between. A ReaderRun opens its file
 * once, sizes the store before values go in and keeps the count of those stored; after an error
 * settleStore cuts the pattern to that count. ReadPatternBytes runs the same parse functions on
 * bytes in memory. A WriterRun creates its file at the first output and commits it in closeFile.
 * Point arrays are indexed from 1, so each has one element more than there are points.
 */
#include "pattern/Frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "pattern/PatternChecks.h"

namespace orvel {

// ---- Helpers -----------------------------------------------------------------------------------

namespace {

// Saturates at INT32_MAX, where a plain cast of a larger count would give a wrong, possibly
// negative number.
std::int32_t CappedLineCount(TextReader& in) {
    const std::size_t lines = CountFileLines(in);
    return lines < INT32_MAX ? static_cast<std::int32_t>(lines) : INT32_MAX;
}

}  // namespace

// nr_linii is assigned only after a complete count, so a file that cannot be read leaves 0.
void numar_linii(const std::string& intrare, std::int32_t& nr_linii) {
    nr_linii = 0;
    try {
        TextReader in = TextReader::open(intrare, TextReader::kWindow);  // counted in windows
        nr_linii = CappedLineCount(in);
    } catch (...) {
        // The count reached stands; the reader fails at its own open.
    }
}

std::int32_t numar_linii(const std::string& intrare) {
    std::int32_t n = 0;
    numar_linii(intrare, n);
    return n;
}

// Shortens each run of spaces to one, so "a   b" becomes "a b"; a leading run also leaves one
// space, and tabs stay. text is assigned last and keeps its content on failure. The two strings
// must be distinct objects, because result is cleared before text is read.
void remove_spaces(std::string& text, std::string& result, bool& failed) {
    failed = false;
    try {
        result.clear();
        result.reserve(text.size());
        for (char c : text) {
            if (c == ' ' && !result.empty() && result.back() == ' ') continue;
            result.push_back(c);
        }
        text = result;
    } catch (...) {
        failed = true;
    }
}

// Does not move the reading position, so a loop can test for more data and then read on from the
// same place.
bool OnlyBlanksLeft(const TextReader& in) {
    return NextItemStart(in.bytes(), in.position()) >= in.size();
}

// Cancel clears the name belonging to this mode, so no earlier choice is left there, and lifts the
// busy pointer a caller may have set.
bool ChooseToolFile(Context& ctx, FileDialogMode mode) {
    if (ChooseFile(ctx, mode)) return true;
    (mode == FileDialogMode::Save ? ctx.chosen.outputFileName : ctx.chosen.inputFileName).clear();
    ctx.ports.busy.setBusy(false);
    return false;
}

std::string NowText(const Context& ctx) {
    return GeneralDateText(ctx.ports.clock.now());
}

// Goes through text and back: the digits that NumberText leaves out are lost.
double Reduce15(double value) {
    return ParseNumberPrefix(NumberText(value));
}

std::string MaskedField(double value, const ParsedMask& mask, std::size_t width) {
    std::string text;
    AppendWithMask15(text, value, mask, width);
    return text;
}

// With setOff, a field that fills its width gets a space before it, so that it does not run into
// the previous one: "12.5" and then "12345.67" give "12.5 12345.67". The line then grows by one
// column. The first field of a line is never set off.
void AppendMaskedField(std::string& line, double value, const ParsedMask& mask, std::size_t width,
                       bool setOff) {
    const std::size_t before = line.size();
    AppendWithMask15(line, value, mask, width);
    if (setOff && before > 0 && line.size() > before && line[before] != ' ')
        line.insert(before, 1, ' ');
}

// Parses the mask at each call; loops do better with the overload that takes a ParsedMask.
std::string MaskedField(double value, std::string_view mask, std::size_t width) {
    return MaskedField(value, ParsedMask(mask), width);
}

// ---- Reader frame ------------------------------------------------------------------------------

void ReaderRun::reportDone(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    line += nowText();
    report(line);
}

// The time comes from the log, because a run started by ReadPatternBytes has no Context.
std::string ReaderRun::nowText() const {
    return GeneralDateText(log_.now());
}

std::string ReaderRun::ignoredLinesText() const {
    return NumberText(ignoreLines()) + " line(s) will be ignored.";
}

// The reader options for ignored lines and a missing header apply to text files only; a binary
// file gets 0 and false.
std::int16_t ReaderRun::ignoreLines() const {
    return setup_.kind == ReaderKind::Text ? pattern_.readerOptions.ignoreLines : std::int16_t{0};
}

bool ReaderRun::noHeader() const {
    return setup_.kind == ReaderKind::Text && pattern_.readerOptions.noHeader;
}

// The file is opened once, by the first that needs it: the count of lines or the open.
TextReader& ReaderRun::load() {
    if (!loaded_) loaded_.emplace(TextReader::open(path(), setup_.window));
    return *loaded_;
}

std::int32_t ReaderRun::countLines() {
    try {
        return CappedLineCount(load());
    } catch (...) {
        // If the opening failed, loaded_ is still empty, so open() tries again and the error is
        // raised there.
        return 0;
    }
}

TextReader& ReaderRun::open() {
    TextReader& in = load();
    // countLines may have moved the reader to the end of the file.
    in.seekOffset(0);
    open_ = true;
    return in;
}

TextReader& ReaderRun::file() {
    // loaded_ alone is not enough: countLines loads the file without opening it for reading.
    if (!open_) Raise(err::BadFileMode);
    return *loaded_;
}

// References from open() or file() are dead after this. A second call does nothing, so RunReader
// can call it after a parse function that has already closed the file.
void ReaderRun::closeFile() {
    open_ = false;
    loaded_.reset();
}

void ReaderRun::skipIgnoredLines() {
    TextReader& in = file();
    const long long n = ignoreLines();
    // loopCounter is a member and keeps its value after the loop: 2 ignored lines leave it at 3. A
    // count of zero or less skips nothing.
    for (loopCounter = 1; loopCounter <= n; ++loopCounter)
        ReadTextLine(in);
}

std::size_t ReaderRun::fileBytes() const {
    if (loaded_) return static_cast<std::size_t>(loaded_->fileSize());
    std::error_code ec;
    const auto n = std::filesystem::file_size(path(), ec);
    // A size that cannot be read counts as 0, so a check against fileCanHold then refuses any
    // count above 0.
    return ec ? 0 : static_cast<std::size_t>(n);
}

long long ReaderRun::fileCanHold() const {
    return fileCanHold(setup_.dataOffset);
}

// An upper bound for the count check. A text file is taken to hold at most one point a byte; a
// binary file holds the whole records after dataOffset, so 1005 bytes with an offset of 200 and
// records of 8 give 100.
long long ReaderRun::fileCanHold(std::size_t dataOffset) const {
    const std::size_t bytes = fileBytes();
    if (setup_.kind == ReaderKind::Text) return static_cast<long long>(bytes);
    // Guards the unsigned subtraction against wrapping and the division against zero.
    if (bytes <= dataOffset || setup_.recordSize == 0) return 0;
    return static_cast<long long>((bytes - dataOffset) / setup_.recordSize);
}

std::int32_t ReaderRun::size(double count, unsigned arrays, bool setFlags) {
    return size(count, arrays, fileCanHold(), setFlags);
}

void ReaderRun::checkCount(double count, long long canHold) const {
    // Must come first: comparisons with NaN are false, so NaN would pass the other checks. The
    // count stays a double until all have passed, because casting a value out of range to an
    // integer is undefined.
    if (!std::isfinite(count) || count < 0) Raise(err::SubscriptOutOfRange);
    if (count > static_cast<double>(pointCap()))
        Raise(err::SubscriptOutOfRange,
              "A pattern has at most " + IntegerText(pointCap()) + " points");
    if (count > static_cast<double>(canHold))
        Raise(err::SubscriptOutOfRange, "The file cannot hold " + NumberText(count) + " points");
}

std::int32_t ReaderRun::size(double count, unsigned arrays, long long canHold, bool setFlags) {
    checkCount(count, canHold);
    // A fraction is cut off: a count of 12.7 gives 12 points.
    const auto n = static_cast<std::int32_t>(count);
    PatternStore& s = store();
    // Index 0 holds no point, hence the extra element. Arrays not asked for keep their content,
    // and the others start as zeros.
    const std::size_t len = static_cast<std::size_t>(n) + 1;
    if (arrays & kX) s.xData.assign(len, 0.0);
    if (arrays & kY) s.yData.assign(len, 0.0);
    if (arrays & kEsd) s.esdData.assign(len, 0.0);
    return markSized(n, arrays, setFlags);
}

// Takes over arrays that are already filled, with their unused element 0. The count is checked
// before anything is moved, so a refusal leaves the arrays of the store as they were.
std::int32_t ReaderRun::sizeWith(PointsRead&& points, bool setFlags) {
    checkCount(static_cast<double>(points.count));
    PatternStore& s = store();
    if (points.arrays & kX) s.xData = std::move(points.x);
    if (points.arrays & kY) s.yData = std::move(points.y);
    if (points.arrays & kEsd) s.esdData = std::move(points.esd);
    return markSized(static_cast<std::int32_t>(points.count), points.arrays, setFlags);
}

std::int32_t ReaderRun::markSized(std::int32_t n, unsigned arrays, bool setFlags) {
    PatternStore& s = store();
    s.nrPoints = n;
    sized_ = true;
    // No value counts as read yet; an error before the first one makes settleStore cut the pattern
    // to 0 points. Callers therefore have to record their progress with stored().
    stored_ = 0;
    if (setFlags) {
        if (arrays & kX) s.hasFullX = true;
        if (arrays & kY) s.hasY = true;
        if (arrays & kEsd) s.hasEsd = true;
    }
    return n;
}

// Shortens the pattern where size() would refuse it: 1000 points wanted from a file that can hold
// 800 give 800, and with start 10 and step 0.02 endX becomes 10 + 799 * 0.02 = 25.98.
std::int32_t ReaderRun::sizeAsHeld(double wanted, unsigned arrays, long long canHold,
                                   bool setFlags) {
    const bool shorter = wanted > static_cast<double>(canHold);
    const std::int32_t n =
        size(shorter ? static_cast<double>(canHold) : wanted, arrays, canHold, setFlags);
    if (shorter) SetEndFromPoints(store(), n);
    return n;
}

void SetEndFromPoints(PatternStore& s, std::int32_t n) {
    // n points span n - 1 steps; with no point endX stays as it is.
    if (n >= 1) s.endX = s.startX + (n - 1) * s.stepX;
}

void ReaderRun::settleStore() {
    PatternStore& s = store();
    // With 1000 points sized and 640 stored, nrPoints becomes 640. The arrays keep their length,
    // so the zeros behind the last value are simply no longer counted.
    if (sized_ && stored_ < s.nrPoints) {
        s.nrPoints = stored_;
        if (s.hasXRange) SetEndFromPoints(s, stored_);
    }
    // A flag never stands for an array too short for nrPoints (a format may set a flag before
    // its count is refused).
    const std::size_t need = s.nrPoints < 0 ? SIZE_MAX : static_cast<std::size_t>(s.nrPoints) + 1;
    // A negative nrPoints gives a need of SIZE_MAX, so all three flags drop.
    if (s.xData.size() < need) s.hasFullX = false;
    if (s.yData.size() < need) s.hasY = false;
    if (s.esdData.size() < need) s.hasEsd = false;
}

// Has to run before closeFile, as it needs the open reader. It moves the reading position and does
// not restore it, so no reading can go on afterwards.
std::optional<long long> ReaderRun::stoppedAtLine() {
    if (setup_.kind != ReaderKind::Text || !open_ || !loaded_) return std::nullopt;
    TextReader& in = *loaded_;
    const std::uint64_t at = in.offset();
    try {
        // The line ends that begin before the reading position, a CR LF counted once (a window
        // never begins with the LF of a CR LF), and the byte before that position.
        long long line = 1;
        char before = 0;
        in.seekOffset(0);
        do {
            const std::string_view b = in.bytes();
            const std::uint64_t start = in.windowStart();
            const std::size_t n =
                at <= start
                    ? 0
                    : static_cast<std::size_t>(std::min<std::uint64_t>(at - start, b.size()));
            // For the bytes "ab", CR, LF, "cd" and a position of 4, the CR raises line to 2 and
            // the LF adds nothing; the byte before the position is a line end, so the result goes
            // back to 1. At position 5 it is 2.
            for (std::size_t i = 0; i < n; ++i)
                if (b[i] == '\r' || (b[i] == '\n' && (i == 0 || b[i - 1] != '\r'))) ++line;
            if (n > 0) before = b[n - 1];
            // The position lies in this window, so later windows hold nothing to count.
            if (at <= start + b.size()) break;
        } while (in.nextWindow());
        // Right after a line end the reading has just taken that line: it stopped there.
        if (before == '\r' || before == '\n') --line;
        const auto lines = static_cast<long long>(CountFileLines(in));
        // Keeps the number within the lines of the file, and at 1 for an empty file.
        return std::min(line, std::max(lines, 1LL));
    } catch (...) {
        return std::nullopt;  // the file can no longer be read
    }
}

// Gives the line for the report after an error, or nothing. A description that is empty or already
// reported is left out, and only the line number remains; described tells whether it was reported.
std::string CauseLine(const OrvelError& e, std::optional<long long> line, bool described) {
    if (e.number() == err::SilentStop) return {};
    const bool named = described || e.description().empty();
    // Also makes the *line below valid: past this point a named error has a line number.
    if (named && !line) return {};
    if (named) return "Reading stopped in line " + IntegerText(*line) + ".";
    // One line: a description of several lines (an input check's message) is joined.
    std::string text = "The cause: ";
    const std::string& d = e.description();
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] != '\r' && d[i] != '\n') {
            text += d[i];
        } else if (d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n') {
            continue;  // the LF of a CR LF stands for both
        } else if (i + 1 < d.size() && d[i + 1] != ' ') {
            // A line end becomes one space, except at the end of the text or before a space, where
            // none is needed.
            text += ' ';
        }
    }
    if (line) text += " (reading stopped in line " + IntegerText(*line) + ")";
    return text;
}

void ResetForReading(PatternStore& s, const ReaderSetup& setup) {
    s.clearFlags();
    s.dataTitle = setup.title;
    // A binary reader starts with a zeroed range; for a text reader the range is not zeroed here.
    if (setup.kind == ReaderKind::Binary) s.startX = s.stepX = s.endX = 0.0;
}

namespace {

// A command's report lines: the report pad, dated by the clock port. While watching it notes
// whether a line holds the watched text (the error's description, in the trap's lines).
class PadLog : public ReadingLog {
  public:
    explicit PadLog(Context& ctx) : ctx_(ctx) {}
    void report(std::string_view text) override {
        // The test for empty is needed because an empty text is found in every line.
        if (!watched_.empty() && text.find(watched_) != std::string_view::npos) seen_ = true;
        AppendToReportPad(ctx_, text);
    }
    DateTime now() const override { return ctx_.ports.clock.now(); }
    void watch(const std::string& text) {
        watched_ = text;
        seen_ = false;
    }
    bool seen() const { return seen_; }

  private:
    Context& ctx_;
    std::string watched_;
    bool seen_ = false;
};

}  // namespace

void RunReader(Context& ctx, PatternSession& pattern, const ReaderSetup& setup,
               const std::function<void(ReaderRun&)>& parse) {
    PadLog log(ctx);
    ReaderRun run(pattern, setup, log, ctx.chosen.inputFileName);
    Trap(
        [&] {
            for (const std::string& line : setup.beforeDialog)
                AppendToReportPad(ctx, line);
            // Cancel leaves the pattern in memory as it was.
            if (!ChooseFile(ctx, FileDialogMode::Open)) {
                ctx.chosen.inputFileName.clear();
                return;
            }
            ResetForReading(pattern.store, setup);
            if (setup.busyPointer) SetBusyCursor(ctx, true);
            parse(run);
            run.closeFile();
            if (setup.busyPointer) SetBusyCursor(ctx, false);
        },
        [&](const OrvelError& e) {
            // The order matters: the line number needs the file still open, and settleStore comes
            // before onError, so that the handler sees the shortened pattern.
            const std::optional<long long> line = run.stoppedAtLine();
            run.closeFile();
            if (setup.busyPointer) SetBusyCursor(ctx, false);
            run.settleStore();
            // Watching begins before the error lines are written, so that the cause line does not
            // repeat a description they already hold. Only lines reported through log count, not
            // the message box.
            log.watch(e.description());
            if (setup.onError) {
                setup.onError(ctx, run, e);
            } else {
                if (setup.descriptionBox) {
                    MessageRequest box;
                    box.text = e.description();
                    ctx.ports.messages.show(box);
                }
                if (!setup.errorLine.empty() || setup.withDescription)
                    log.report(setup.withDescription ? setup.errorLine + e.description()
                                                     : setup.errorLine);
            }
            const std::string cause = CauseLine(e, line, log.seen());
            if (!cause.empty()) AppendToReportPad(ctx, cause);
        });
}

// Reads without dialog, busy pointer or cause line: an error is returned to the caller, not
// reported, and the pattern is settled as in RunReader. An empty result means the parse function
// finished.
std::optional<OrvelError> ReadPatternBytes(const PatternReader& reader, std::string_view bytes,
                                           PatternSession& pattern, ReadingLog& log,
                                           const std::string& name) {
    ResetForReading(pattern.store, reader.setup);
    ReaderRun run(pattern, reader.setup, log, name, bytes);
    std::optional<OrvelError> error;
    try {
        reader.parse(run);
    } catch (...) {
        error = CurrentError();
        run.settleStore();
    }
    return error;
}

double PointsOfRange(const PatternStore& s) {
    // The 1 is added before the rounding, unlike in ReadBlock of the DBWS reader: a quotient of
    // 4.5 becomes 5.5 and rounds to 6 here, while there it gives 4 + 1 = 5.
    return RoundHalfEven<std::int32_t>(checkedFinite(checkedDiv(s.endX - s.startX, s.stepX)) + 1.0);
}

// Reads points whose values follow one another, in the order x, y, esd as far as arrays names
// them. A first pass counts tokens to reserve room, a second reads the numbers. arrays must name
// at least one array, since width is a divisor. A given end limits the reading to that part of the
// current window.
PointsRead ReadPointsToEnd(ReaderRun& r, TextReader& in, unsigned arrays, std::size_t end) {
    PointsRead points;
    points.arrays = arrays;
    std::vector<double>* columns[3];
    std::size_t width = 0;
    if (arrays & kX) columns[width++] = &points.x;
    if (arrays & kY) columns[width++] = &points.y;
    if (arrays & kEsd) columns[width++] = &points.esd;
    const auto cap = static_cast<std::size_t>(r.pointCap());
    const std::size_t limit = cap * width;
    // The windows that follow this one; none when the reading ends at end.
    const auto nextWindow = [&in, end] { return end == std::string_view::npos && in.nextWindow(); };
    std::string_view text = in.bytes().substr(0, end);
    std::size_t pos = std::min(in.position(), text.size());
    // The room: the tokens up to the end, counted window by window (a window ends after a line
    // end, so no token is split), then back to the reading position.
    std::size_t tokens = CountTokens(text.substr(pos));
    if (!in.lastWindow() && end == std::string_view::npos) {
        // Kept as a file offset, because pos counts within a window and the counting moves on to
        // others; text and pos are fetched anew after the seek.
        const std::uint64_t from = in.windowStart() + pos;
        while (in.nextWindow())
            tokens += CountTokens(in.bytes());
        in.seekOffset(from);
        text = in.bytes();
        pos = in.position();
    }
    // 3000 tokens in two columns reserve 1501 elements; the cap keeps a huge file from reserving
    // more than a pattern may have.
    const std::size_t room = std::min(tokens / width, cap) + 1;
    for (std::size_t j = 0; j < width; ++j) {
        columns[j]->reserve(room);
        columns[j]->push_back(0.0);  // index 0 holds no point
    }
    // A block of values at a time, each value to its array. A window that has no value left goes
    // on into the next one: it ends after a line end, where an item is never pending, so the
    // reading there starts as the reading of the whole file would stand.
    constexpr std::size_t kBlock = 3 * 1024;
    double block[kBlock];
    std::size_t values = 0;
    std::size_t column = 0;
    std::uint64_t stop = in.windowStart() + pos;  // where the reading stands after the last value
    try {
        for (;;) {
            // The last block shrinks so that no value beyond the cap is taken; whether one exists
            // is tested after the loop.
            const std::size_t want = std::min(kBlock, limit - values);
            const std::size_t got = ReadFreeFormatNumbersToEnd(in, text, pos, block, want);
            for (std::size_t j = 0; j < got; ++j) {
                columns[column]->push_back(block[j]);
                // column carries over from block to block, so a point may be split between two
                // blocks.
                if (++column == width) column = 0;
            }
            values += got;
            // Moves only when values came in, so trailing blanks do not count as read.
            if (got > 0) stop = in.windowStart() + pos;
            if (values == limit) break;
            if (got < want) {
                if (!nextWindow()) break;
                text = in.bytes();
                pos = 0;
            }
        }
    } catch (...) {
        // Hands the position reached back to the reader, from which stoppedAtLine finds the line.
        in.seek(pos);
        throw;
    }
    bool more = false;  // a value beyond the cap
    if (values == limit) {
        more = NextItemStart(text, pos) < text.size();
        while (!more && nextWindow())
            more = NextItemStart(in.bytes(), 0) < in.size();
    }
    in.seekOffset(stop);
    // One point more than the cap always fails the check, so a file that is too long is refused,
    // not cut.
    if (more) r.checkCount(static_cast<double>(cap) + 1);
    if (values % width != 0) Raise(err::InputPastEnd);  // the last point is short
    points.count = values / width;
    return points;
}

void ReadFreeFormatCounts(ReaderRun& r, TextReader& in, std::int32_t n) {
    r.report(NumberText(n) + " datapoints to read.");
    std::vector<double>& y = r.store().yData;
    if (n < 0 || y.size() <= static_cast<std::size_t>(n)) Raise(err::SubscriptOutOfRange);
    std::size_t done = 0;
    try {
        ReadFreeFormatNumbers(in, y.data() + 1, static_cast<std::size_t>(n), done);
    } catch (...) {
        // done holds the number of values read before the error; recording it lets settleStore
        // keep them.
        r.stored(static_cast<std::int32_t>(done));
        throw;
    }
    r.stored(n);
    r.report("Done...");
}

// ---- Writer frame ------------------------------------------------------------------------------

void WriterRun::report(std::string_view text) {
    AppendToReportPad(ctx_, text);
}

TextWriter& WriterRun::out() {
    // The file is created at the first use, so a body that fails before any output has not created
    // one.
    if (!file_) file_.emplace(path());
    return file_->out();
}

void WriterRun::closeFile() {
    if (file_) file_->commit();
    file_.reset();
}

// Without a stored range, the header is derived from the points: the first and last x, and the
// distance of the first two as the step. That describes the pattern only if its points are evenly
// spaced; with fewer than two, step keeps its default.
HeaderRange RangeForHeader(PatternStore& s) {
    if (s.hasXRange) return {s.startX, s.stepX, s.endX};
    HeaderRange r;
    r.start = At(s.xData, 1);
    r.end = At(s.xData, s.nrPoints);
    if (s.nrPoints >= 2) r.step = At(s.xData, 2) - r.start;
    return r;
}

void WriteFieldLines(WriterRun& w, std::vector<double>& v, std::int32_t n, int perLine,
                     std::string_view mask, std::size_t width, bool setOff) {
    const ParsedMask parsed(mask);
    std::string text;
    for (std::int32_t i = 1; i <= n; ++i) {
        AppendMaskedField(text, At(v, i), parsed, width, setOff);
        // Writes full lines and then the rest: 23 values at 10 a line give 10, 10 and 3. With n =
        // 0 nothing is written.
        if (i % perLine == 0 || i == n) {
            w.line(text);
            text.clear();
        }
    }
}

void RunWriter(Context& ctx, PatternSession& pattern, const WriterSetup& setup,
               const std::function<void(WriterRun&)>& body) {
    WriterRun run(ctx, pattern, setup);
    // These two record how far the command got, so the error part resets the pointer only if it
    // was set and names the file only if one was chosen.
    bool busy = false;
    bool chosen = false;
    Trap(
        [&] {
            for (const std::string& line : setup.startLines)
                AppendToReportPad(ctx, line);
            // Without the data the format needs, the command ends before the dialog opens.
            if (!verificadate(ctx, pattern, setup.needRange, setup.needFullX, setup.needY)) return;
            if (!ChooseFile(ctx, FileDialogMode::Save)) return;
            chosen = true;
            if (!setup.fileLine.empty())
                AppendToReportPad(ctx, setup.fileLine + ctx.chosen.outputFileName);
            if (setup.busyPointer) {
                SetBusyCursor(ctx, true);
                busy = true;
            }
            body(run);
            run.out();  // created even when the body wrote nothing
            // The commit comes before the done line, so a failure while saving goes to the error
            // part and success is not reported.
            run.closeFile();
            if (busy) SetBusyCursor(ctx, false);
            if (setup.dateInSameAppend) {
                AppendToReportPad(ctx, setup.doneLine + "\r\n" + NowText(ctx));
            } else {
                AppendToReportPad(ctx, setup.doneLine);
                AppendToReportPad(ctx, NowText(ctx));
            }
        },
        [&](const OrvelError& e) {
            // Dropped first, before the report says what became of the chosen file.
            run.dropFile();
            if (busy) SetBusyCursor(ctx, false);
            if (setup.onError)
                setup.onError(run, e);
            else
                AppendToReportPad(ctx, setup.errorLine);
            if (chosen) AppendToReportPad(ctx, UnchangedFileLine(run.path(), e));
        });
}

}  // namespace orvel
