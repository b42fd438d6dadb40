#include "pattern/MacScienceFormats.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

constexpr std::size_t kHeaderBytes = 1024;
constexpr std::size_t kRecordBytes = 8;

struct MacLayout {
    bool bigEndian;
    const char* openText;  // after the file name
};

// A signed 32-bit field at p in the file's byte order.
std::int32_t Field(std::string_view b, std::size_t p, bool bigEndian) {
    std::uint32_t u = 0;
    for (std::size_t j = 0; j < 4; ++j) {
        const auto byte = static_cast<unsigned char>(b[p + (bigEndian ? j : 3 - j)]);
        u = (u << 8) | byte;
    }
    return static_cast<std::int32_t>(u);
}

// The value of a header keyword in degrees: the number that begins two characters after the
// keyword's five letters (found in any case), in 1/10000 degree. An absent keyword reads from the
// header's seventh character.
double KeywordValue(const std::string& header, const std::string& lower, const char* keyword) {
    const std::size_t at = lower.find(keyword);
    const std::size_t from = at == std::string::npos ? 6 : at + 7;
    return ParseNumberPrefix(std::string_view(header).substr(from)) / 10000;
}

void ReadMacScience(ReaderRun& r, const MacLayout& f) {
    PatternStore& s = r.store();
    r.report(r.path() + f.openText);
    r.report("Read header file for some info...");
    const std::string_view b = r.open().bytes();
    if (b.size() < kHeaderBytes) Raise(err::InputPastEnd);

    std::string header(b.substr(0, kHeaderBytes));
    for (char& c : header)
        if (c < 32 || c > 126) c = ' ';
    std::string lower = header;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    s.startX = KeywordValue(header, lower, "start");
    s.endX = KeywordValue(header, lower, "stopa");
    s.stepX = KeywordValue(header, lower, "stepw");
    r.report("Please wait, it may be slow...");

    // The point at the end angle belongs to the scan; a file that holds fewer records gives the
    // points it holds, and the end angle is theirs.
    const double steps = std::nearbyint(checkedFinite(checkedDiv(s.endX - s.startX, s.stepX)));
    const std::int32_t n = r.sizeAsHeld(steps + 1, kX | kY, r.fileCanHold());
    s.hasXRange = s.stepX > 0 && s.stepX != s.startX;
    r.report("Number of points: " + NumberText(n));

    double* x = s.xData.data();
    double* y = s.yData.data();
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::size_t p = kHeaderBytes + kRecordBytes * static_cast<std::size_t>(i - 1);
        x[i] = Field(b, p, f.bigEndian) / 10000.0;
        y[i] = Field(b, p + 4, f.bigEndian);
        r.stored(i);
    }
    r.closeFile();
    r.reportDone();
}

void ParseMxp18(ReaderRun& r) {
    ReadMacScience(r, {true, " open; this file is supposed to be a - MXP unix, binary file"});
}

void ParseMacScience(ReaderRun& r) {
    ReadMacScience(r, {false, " open; this file is supposed to be a binary file"});
}

}  // namespace

const PatternReader kMxp18Reader{
    {.kind = ReaderKind::Binary,
     .recordSize = kRecordBytes,
     .dataOffset = kHeaderBytes,
     .beforeDialog = {std::string(kSeparatorLine) +
                      "MAC Science - MXP 18, rotating anode instrument - UNIX "},
     .errorLine = "An error has occured, location: mnuMxp18, ",
     .withDescription = true},
    ParseMxp18};
const PatternReader kMacScienceReader{
    {.kind = ReaderKind::Binary,
     .recordSize = kRecordBytes,
     .dataOffset = kHeaderBytes,
     .beforeDialog = {kSeparatorLine, "MAC Science - binary file - Windows NT file system."},
     .errorLine = "An error has occured..."},
    ParseMacScience};

void mnumxp18_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kMxp18Reader);
}

void mnuMacScience_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kMacScienceReader);
}

}  // namespace orvel
