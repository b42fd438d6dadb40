#include "pattern/Frames.h"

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

std::int32_t CappedLineCount(const TextReader& in) {
    const std::size_t lines = CountTextLines(in.bytes());
    return lines < INT32_MAX ? static_cast<std::int32_t>(lines) : INT32_MAX;
}

}  // namespace

void numar_linii(const std::string& intrare, std::int32_t& nr_linii) {
    nr_linii = 0;
    try {
        nr_linii = CappedLineCount(TextReader::open(intrare));
    } catch (...) {
        // The count reached stands; the reader fails at its own open.
    }
}

std::int32_t numar_linii(const std::string& intrare) {
    std::int32_t n = 0;
    numar_linii(intrare, n);
    return n;
}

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

bool OnlyBlanksLeft(const TextReader& in) {
    return NextItemStart(in.bytes(), in.position()) >= in.size();
}

bool ChooseToolFile(Context& ctx, FileDialogMode mode) {
    if (ChooseFile(ctx, mode)) return true;
    (mode == FileDialogMode::Save ? ctx.chosen.outputFileName : ctx.chosen.inputFileName).clear();
    ctx.ports.busy.setBusy(false);
    return false;
}

std::string NowText(const Context& ctx) {
    return GeneralDateText(ctx.ports.clock.now());
}

double Reduce15(double value) {
    return ParseNumberPrefix(NumberText(value));
}

std::string MaskedField(double value, const ParsedMask& mask, std::size_t width) {
    std::string text = FormatWithMask(Reduce15(value), mask);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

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

std::string ReaderRun::nowText() const {
    return GeneralDateText(log_.now());
}

std::string ReaderRun::ignoredLinesText() const {
    return NumberText(ignoreLines()) + " line(s) will be ignored.";
}

std::int16_t ReaderRun::ignoreLines() const {
    return setup_.kind == ReaderKind::Text ? pattern_.readerOptions.ignoreLines : std::int16_t{0};
}

bool ReaderRun::noHeader() const {
    return setup_.kind == ReaderKind::Text && pattern_.readerOptions.noHeader;
}

// The bytes are read once, by the first that needs them: the count of lines or the open.
TextReader& ReaderRun::load() {
    if (!loaded_) loaded_.emplace(TextReader::open(path()));
    return *loaded_;
}

std::int32_t ReaderRun::countLines() {
    try {
        return CappedLineCount(load());
    } catch (...) {
        return 0;
    }
}

TextReader& ReaderRun::open() {
    TextReader& in = load();
    in.seek(0);
    open_ = true;
    return in;
}

TextReader& ReaderRun::file() {
    if (!open_) Raise(err::BadFileMode);
    return *loaded_;
}

void ReaderRun::closeFile() {
    open_ = false;
    loaded_.reset();
}

void ReaderRun::skipIgnoredLines() {
    TextReader& in = file();
    const long long n = ignoreLines();
    for (loopCounter = 1; loopCounter <= n; ++loopCounter)
        ReadTextLine(in);
}

std::size_t ReaderRun::fileBytes() const {
    if (loaded_) return loaded_->size();
    std::error_code ec;
    const auto n = std::filesystem::file_size(path(), ec);
    return ec ? 0 : static_cast<std::size_t>(n);
}

long long ReaderRun::fileCanHold() const {
    return fileCanHold(setup_.dataOffset);
}

long long ReaderRun::fileCanHold(std::size_t dataOffset) const {
    const std::size_t bytes = fileBytes();
    if (setup_.kind == ReaderKind::Text) return static_cast<long long>(bytes);
    if (bytes <= dataOffset || setup_.recordSize == 0) return 0;
    return static_cast<long long>((bytes - dataOffset) / setup_.recordSize);
}

std::int32_t ReaderRun::size(double count, unsigned arrays, bool setFlags) {
    return size(count, arrays, fileCanHold(), setFlags);
}

void ReaderRun::checkCount(double count, long long canHold) const {
    if (!std::isfinite(count) || count < 0) Raise(err::SubscriptOutOfRange);
    if (count > static_cast<double>(kMaxPatternPoints) || count > static_cast<double>(canHold))
        Raise(err::SubscriptOutOfRange, "The file cannot hold " + NumberText(count) + " points");
}

std::int32_t ReaderRun::size(double count, unsigned arrays, long long canHold, bool setFlags) {
    checkCount(count, canHold);
    const auto n = static_cast<std::int32_t>(count);
    PatternStore& s = store();
    const std::size_t len = static_cast<std::size_t>(n) + 1;
    if (arrays & kX) s.xData.assign(len, 0.0);
    if (arrays & kY) s.yData.assign(len, 0.0);
    if (arrays & kEsd) s.esdData.assign(len, 0.0);
    s.nrPoints = n;
    sized_ = true;
    stored_ = 0;
    if (setFlags) {
        if (arrays & kX) s.hasFullX = true;
        if (arrays & kY) s.hasY = true;
        if (arrays & kEsd) s.hasEsd = true;
    }
    return n;
}

void ReaderRun::settleStore() {
    PatternStore& s = store();
    if (sized_ && stored_ < s.nrPoints) {
        s.nrPoints = stored_;
        if (s.hasXRange && stored_ >= 1) s.endX = s.startX + (stored_ - 1) * s.stepX;
    }
    // A flag never stands for an array too short for nrPoints (a format may set a flag before
    // its count is refused).
    const std::size_t need = s.nrPoints < 0 ? SIZE_MAX : static_cast<std::size_t>(s.nrPoints) + 1;
    if (s.xData.size() < need) s.hasFullX = false;
    if (s.yData.size() < need) s.hasY = false;
    if (s.esdData.size() < need) s.hasEsd = false;
}

void ResetForReading(PatternStore& s, const ReaderSetup& setup) {
    s.clearFlags();
    s.dataTitle = setup.title;
    if (setup.kind == ReaderKind::Binary) s.startX = s.stepX = s.endX = 0.0;
}

namespace {

// A command's report lines: the report pad, dated by the clock port.
class PadLog : public ReadingLog {
  public:
    explicit PadLog(Context& ctx) : ctx_(ctx) {}
    void report(std::string_view text) override { AppendToReportPad(ctx_, text); }
    DateTime now() const override { return ctx_.ports.clock.now(); }

  private:
    Context& ctx_;
};

}  // namespace

void RunReader(Context& ctx, PatternSession& pattern, const ReaderSetup& setup,
               const std::function<void(ReaderRun&)>& parse) {
    ResetForReading(pattern.store, setup);
    PadLog log(ctx);
    ReaderRun run(pattern, setup, log, ctx.chosen.inputFileName);
    Trap(
        [&] {
            for (const std::string& line : setup.beforeDialog)
                AppendToReportPad(ctx, line);
            if (!ChooseFile(ctx, FileDialogMode::Open)) {
                ctx.chosen.inputFileName.clear();
                return;
            }
            if (setup.busyPointer) SetBusyCursor(ctx, true);
            parse(run);
            run.closeFile();
            if (setup.busyPointer) SetBusyCursor(ctx, false);
        },
        [&](const OrvelError& e) {
            run.closeFile();
            if (setup.busyPointer) SetBusyCursor(ctx, false);
            run.settleStore();
            if (setup.onError) {
                setup.onError(ctx, run, e);
                return;
            }
            if (setup.descriptionBox) {
                MessageRequest box;
                box.text = e.description();
                ctx.ports.messages.show(box);
            }
            if (!setup.errorLine.empty() || setup.withDescription)
                AppendToReportPad(ctx, setup.withDescription ? setup.errorLine + e.description()
                                                             : setup.errorLine);
        });
}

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
    return RoundHalfEven<std::int32_t>(checkedFinite(checkedDiv(s.endX - s.startX, s.stepX)) + 1.0);
}

void ReadFreeFormatCounts(ReaderRun& r, TextReader& in, std::int32_t n) {
    r.report(NumberText(n) + " datapoints to read.");
    std::vector<double>& y = r.store().yData;
    if (n < 0 || y.size() <= static_cast<std::size_t>(n)) Raise(err::SubscriptOutOfRange);
    std::size_t done = 0;
    try {
        ReadFreeFormatNumbers(in, y.data() + 1, static_cast<std::size_t>(n), done);
    } catch (...) {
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
    if (!out_) out_.emplace(TextWriter::open(path(), TextWriter::Mode::Create));
    return *out_;
}

void WriterRun::closeFile() {
    if (out_) out_->close();
    out_.reset();
}

HeaderRange RangeForHeader(PatternStore& s) {
    if (s.hasXRange) return {s.startX, s.stepX, s.endX};
    HeaderRange r;
    r.start = At(s.xData, 1);
    r.end = At(s.xData, s.nrPoints);
    if (s.nrPoints >= 2) r.step = At(s.xData, 2) - r.start;
    return r;
}

void AppendField(std::string& line, const std::string& field, bool setOff) {
    if (setOff && !line.empty() && !field.empty() && field.front() != ' ') line += ' ';
    line += field;
}

void WriteFieldLines(WriterRun& w, std::vector<double>& v, std::int32_t n, int perLine,
                     std::string_view mask, std::size_t width, bool setOff) {
    const ParsedMask parsed(mask);
    std::string text;
    for (std::int32_t i = 1; i <= n; ++i) {
        AppendField(text, MaskedField(At(v, i), parsed, width), setOff);
        if (i % perLine == 0 || i == n) {
            w.line(text);
            text.clear();
        }
    }
}

void RunWriter(Context& ctx, PatternSession& pattern, const WriterSetup& setup,
               const std::function<void(WriterRun&)>& body) {
    WriterRun run(ctx, pattern, setup);
    bool busy = false;
    Trap(
        [&] {
            for (const std::string& line : setup.startLines)
                AppendToReportPad(ctx, line);
            if (!verificadate(ctx, pattern, setup.needRange, setup.needFullX, setup.needY)) return;
            if (!ChooseFile(ctx, FileDialogMode::Save)) return;
            if (!setup.fileLine.empty())
                AppendToReportPad(ctx, setup.fileLine + ctx.chosen.outputFileName);
            if (setup.busyPointer) {
                SetBusyCursor(ctx, true);
                busy = true;
            }
            body(run);
            run.out();  // created even when the body wrote nothing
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
            run.dropFile();
            if (busy) SetBusyCursor(ctx, false);
            if (setup.onError)
                setup.onError(run, e);
            else
                AppendToReportPad(ctx, setup.errorLine);
        });
}

}  // namespace orvel
