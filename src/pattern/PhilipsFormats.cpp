#include "pattern/PhilipsFormats.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The line without its first n characters; a shorter line is an invalid call.
std::string After(const std::string& line, std::size_t n) {
    if (line.size() < n) Raise(err::InvalidCall);
    return line.substr(n);
}

// ---- PC-UDF ------------------------------------------------------------------------------------

constexpr const char* kNoRawScan = "Fatal error. I can not find the RAW DATA statement. ";

// Takes the value of one header line into the store. True when the line ends the header.
bool TakeHeaderLine(PatternStore& s, const std::string& line) {
    const std::string key = Lower(std::string_view(line).substr(0, 6));
    if (key == "sample") {
        s.dataTitle = After(line, 12);  // "SampleIdent," (its closing ",/" stays)
    } else if (key == "dataan") {
        const std::string r = After(line, 15);  // "DataAngleRange,"
        s.startX = ParseNumberPrefix(std::string_view(r).substr(0, 10));
        s.endX = ParseNumberPrefix(std::string_view(r).substr(r.size() > 10 ? r.size() - 10 : 0));
    } else if (key == "scanst" && Lower(std::string_view(line).substr(0, 12)) == "scanstepsize") {
        if (line.size() == 12) Raise(err::InvalidCall);
        s.stepX = ParseNumberPrefix(After(line, 13));  // "ScanStepSize,"
    }
    return key == "rawsca";
}

// The end of the data block, which runs from the reader's position: the first "/" (the value
// that carries it ends the data), a DOS end-of-file mark, or the end of the file. Each mark is
// looked for on its own (memchr): a search for either of them looks at each byte in turn.
std::size_t DataBlockEnd(const TextReader& in) {
    const std::string_view b = in.bytes();
    const std::size_t from = std::min(in.position(), b.size());
    std::size_t end = b.size();
    for (const char mark : {'/', '\x1a'})
        if (const void* at = std::memchr(b.data() + from, mark, end - from))
            end = static_cast<std::size_t>(static_cast<const char*>(at) - b.data());
    return end;
}

// One data line of the writer: the intensities first..last, each in 8 characters, separated by
// commas; a partial last line also ends with one.
std::string UdfDataLine(PatternStore& s, const ParsedMask& count, std::int32_t first,
                        std::int32_t last, bool trailing) {
    std::string line;
    for (std::int32_t i = first; i <= last; ++i) {
        if (i > first) line += ',';
        AppendMaskedField(line, At(s.yData, i), count, 8);
    }
    if (trailing) line += ',';
    return line;
}

// ---- RD/SD -------------------------------------------------------------------------------------

constexpr std::size_t kRdData = 250;
constexpr std::size_t kSdData = 810;
constexpr std::size_t kRdHeaderEnd = 238;  // the three doubles end here

double DoubleAt(std::string_view b, std::size_t offset) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < 8; ++k)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[offset + k])) << (8 * k);
    return std::bit_cast<double>(bits);
}

void ParseUdf(ReaderRun& r) {
    PatternStore& s = r.store();
    TextReader& in = r.open();
    r.skipIgnoredLines();
    if (!r.noHeader()) {
        for (;;) {
            if (in.atEnd()) Raise(err::InputCheck, kNoRawScan);
            if (TakeHeaderLine(s, ReadTextLine(in))) break;
        }
        s.hasXRange = true;
    }

    // One pass over the data block in place; the values read become the store's.
    const std::int32_t n = r.sizeWith(ReadPointsToEnd(r, in, kY, DataBlockEnd(in)));
    r.report(NumberText(n) + " datapoints to read.");
    r.stored(n);
    r.report("Done...");
}

}  // namespace

const PatternReader kPhilipsUdfReader{{.beforeDialog = {kSeparatorLine},
                                       .errorLine = "An error has occured: ",
                                       .withDescription = true},
                                      ParseUdf};

void mnuPhilips_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kPhilipsUdfReader);
}

void mnuSavePhilips_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, "Philips PC-UDF format - APD 3.51  ",
                        "Warning: there are various UDF header formats. Check the output file."};
    setup.needRange = true;
    setup.fileLine = "The outputfile is ";
    setup.doneLine =
        "Philips UDF file written; some of the fields are default - date, wavelength...";
    RunWriter(ctx, pattern, setup, [&](WriterRun& w) {
        PatternStore& s = w.store();
        const DateTime now = ctx.ports.clock.now();
        w.line("SampleIdent," + s.dataTitle.substr(0, 30) + ",/");
        w.line(std::string("Title1, ") + kProgramTitle + ",/");
        w.line("Title2," + s.dataTitle.substr(0, 25) + ",/");
        w.line("DiffrType,PW3710,/");
        w.line("DiffrNumber,1,/");
        w.line("Anode, Cu,/");
        w.line("LabdaAlpha1, " + MaskedField(1.5406, "0.00000", 7) + ",/");
        w.line("LabdaAlpha2, " + MaskedField(1.54439, "0.00000", 7) + ",/");
        w.line("RatioAlpha21, " + MaskedField(0.5, "0.00000", 7) + ",/");
        w.line("DivergenceSlit,Fixed,1,/");
        w.line("ReceivingSlit,0.1,/");
        w.line("MonochromatorUsed,NO  ,/");
        w.line("GeneratorVoltage,  40,/");
        w.line("TubeCurrent,  20,/");
        w.line("FileDateTime," + FormatDate(now, "dd-mmm-yyyy") + " " + FormatDate(now, "ttttt") +
               ",/");
        w.line("DataAngleRange,  " + MaskedField(s.startX, "#0.0000", 7) + ",  " +
               MaskedField(s.endX, "#0.0000", 7) + ",/");
        w.line("ScanStepSize,   " + MaskedField(s.stepX, "0.000", 5) + ",/");
        w.line("ScanType,STEP,/");
        w.line("ScanStepTime,    5.00,/");
        w.line("RawScan");
        const ParsedMask count("#######0");
        const std::int32_t full = s.nrPoints / 8;
        for (std::int32_t k = 0; k < full; ++k)
            w.line(UdfDataLine(s, count, 8 * k + 1, 8 * k + 8, false));
        if (s.nrPoints % 8 != 0) w.line(UdfDataLine(s, count, 8 * full + 1, s.nrPoints, true));
        w.line("/");
    });
}

namespace {

void ParseRd(ReaderRun& r) {
    PatternStore& s = r.store();
    r.report(r.path() + " open; this file is supposed to be a Philips RD or SD binary file");
    r.report("Warning: only the data will be read (kV, mA, settings, ..ignored).");
    const std::string_view b = r.open().bytes();

    std::string kind = Lower(b.substr(0, 2));
    kind = kind == "v5" ? "SD file" : kind == "v3" ? "RD file" : "unknown ";
    if (b.size() < kRdHeaderEnd) Raise(err::InputPastEnd);
    s.stepX = DoubleAt(b, 214);
    s.startX = DoubleAt(b, 222);
    s.endX = DoubleAt(b, 230);
    const std::size_t d = kind == "SD file" ? kSdData : kRdData;

    // The point at the end angle belongs to the scan; the words the file holds cap the count.
    const long long words = r.fileCanHold(d);
    const double steps = checkedFinite(checkedDiv(s.endX - s.startX, s.stepX));
    const double wanted = steps < static_cast<double>(words)
                              ? RoundHalfEven<std::int32_t>(steps) + 1.0
                              : static_cast<double>(words) + 1.0;
    const std::int32_t n = r.sizeAsHeld(wanted, kY, words, false);

    r.report("File type: " + kind);
    double* y = s.yData.data();
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + d;
    for (std::int32_t k = 1; k <= n; ++k, p += 2) {
        const double w = p[0] | (p[1] << 8);  // an unsigned 16-bit count word
        y[k] = w * w / 100.0;
        r.stored(k);
    }
    r.closeFile();
    r.report(NumberText(n) + " points read..");
    r.report("Done..." + r.nowText());
    s.hasXRange = s.hasY = true;
}

}  // namespace

const PatternReader kPhilipsRdReader{
    {.kind = ReaderKind::Binary,
     .recordSize = 2,
     .dataOffset = kRdData,
     .beforeDialog = {kSeparatorLine, "binary file, RD/SD Philips APD ",
                      "please be patient; it may take some time..."},
     .busyPointer = true,
     .errorLine = "An error has occured: ",
     .withDescription = true},
    ParseRd};

void mnuPhilipsBinary_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kPhilipsRdReader);
}

}  // namespace orvel
