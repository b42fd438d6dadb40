#include "pattern/WppfFormats.h"

#include <array>
#include <optional>
#include <string>

#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

// The header line the writers write: NFOR, a second integer, two wavelengths, the ratio, start,
// end, step and a closing number. Its fields are 3, 3 and seven times 8 characters wide.
constexpr std::size_t kHeaderFields = 9;
constexpr std::array<std::size_t, kHeaderFields + 1> kHeaderColumns{0,  3,  6,  14, 22,
                                                                    30, 38, 46, 54, 62};

using HeaderValues = std::array<double, kHeaderFields>;

// The nine values separated as free-format items are.
std::optional<HeaderValues> NineItems(const std::string& line) {
    TextReader lr = TextReader::fromBytes(line);
    HeaderValues v{};
    try {
        for (double& value : v) {
            if (OnlyBlanksLeft(lr)) return std::nullopt;
            value = ReadFreeFormatItem<double>(lr);
        }
    } catch (const OrvelError&) {
        return std::nullopt;
    }
    if (!OnlyBlanksLeft(lr)) return std::nullopt;
    return v;
}

// The nine values in the writers' columns (a value that fills its field touches its neighbour,
// so the columns are the only sure separation).
std::optional<HeaderValues> NineColumns(const std::string& line) {
    if (line.size() < kHeaderColumns.back()) return std::nullopt;
    for (std::size_t i = kHeaderColumns.back(); i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t') return std::nullopt;
    HeaderValues v{};
    for (std::size_t f = 0; f < kHeaderFields; ++f) {
        const std::string field =
            line.substr(kHeaderColumns[f], kHeaderColumns[f + 1] - kHeaderColumns[f]);
        if (!ParseNumberItem(field, &v[f])) return std::nullopt;
    }
    return v;
}

int CountsPerLine(std::int16_t nfor) {
    return nfor == 0 ? 10 : 8;
}

struct WppfLayout {
    int number;  // 1 or 2
    int perLine;
    const char* mask;
    std::size_t width;
};

constexpr WppfLayout kWppf1{1, 10, "######0", 7};
constexpr WppfLayout kWppf2{2, 8, "######0.", 8};

void WriteWppf(Context& ctx, PatternSession& pattern, const WppfLayout& f) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine,
                        "WPPF/Profit file format " + std::to_string(f.number) + "."};
    setup.needRange = true;
    setup.fileLine = "The output file is ";
    setup.busyPointer = f.number == 1;
    setup.doneLine = "Wppf file written; some of the fields are default - , wavelength...";
    RunWriter(ctx, pattern, setup, [&](WriterRun& w) {
        PatternStore& s = w.store();
        w.line(s.dataTitle.substr(0, 60));
        w.line("  0  0" + MaskedField(1.54056, "0.0000##", 8) +
               MaskedField(1.54439, "0.0000##", 8) + MaskedField(0.5, "0.0000##", 8) +
               MaskedField(s.startX, "##0.0000", 8) + MaskedField(s.endX, "##0.0000", 8) +
               MaskedField(s.stepX, "#0.0000#", 8) + "  5.0000");
        WriteFieldLines(w, s.yData, s.nrPoints, f.perLine, f.mask, f.width);
    });
}

void ParseWppf(ReaderRun& r) {
    PatternStore& s = r.store();
    r.report("The inputfile is " + r.path());
    const std::int32_t lines = r.countLines();
    r.report("The number of lines in this file is " + NumberText(lines));
    r.report(NumberText(r.ignoreLines()) + "line(s) will be ignored.");
    TextReader& in = r.open();
    r.skipIgnoredLines();

    std::int16_t nfor = 0;
    long long countLines = 0;  // the lines that hold counts
    bool ownFile = false;      // line 2 as the writers write it
    if (!r.noHeader()) {
        s.dataTitle = ReadTextLine(in);
        r.report("The title in this file is: " + std::string(ReportText(s.dataTitle)));
        // The writers' own line 2 holds nine numbers; any other header is five free-format
        // values, normally on line 2.
        const std::size_t header = in.position();
        const std::string line2 = in.atEnd() ? std::string() : ReadTextLine(in);
        std::optional<HeaderValues> nine = NineItems(line2);
        if (!nine) nine = NineColumns(line2);
        if (nine) {
            ownFile = true;
            const HeaderValues& v = *nine;
            nfor = RoundHalfEven<std::int16_t>(v[0]);
            RoundHalfEven<std::int16_t>(v[1]);
            s.startX = v[5];
            s.endX = v[6];
            s.stepX = v[7];
        } else {
            in.seek(header);
            nfor = ReadFreeFormatItem<std::int16_t>(in);
            ReadFreeFormatItem<std::int16_t>(in);
            s.startX = ReadFreeFormatItem<double>(in);
            s.endX = ReadFreeFormatItem<double>(in);
            s.stepX = ReadFreeFormatItem<double>(in);
        }
        countLines = static_cast<long long>(lines) - 2 - r.ignoreLines();
    } else {
        // Without a header the first line tells the layout: a decimal point, eight counts a
        // line; it is then read as counts too.
        const std::size_t first = in.position();
        if (!in.atEnd() && ReadTextLine(in).find('.') != std::string::npos) nfor = 1;
        in.seek(first);
        countLines = static_cast<long long>(lines) - r.ignoreLines();
    }

    const double n = static_cast<double>(CountsPerLine(nfor)) * static_cast<double>(countLines);
    const std::int32_t count = r.size(n, kY, false);
    r.report("The number of datapoints is " + NumberText(count));
    if (nfor < 0 || nfor > 1) {
        r.report("Error in WPPF/PROFIT header. Look at the NFOR descriptor.");
    } else {
        s.hasY = true;
        for (std::int32_t i = 1; i <= count; ++i) {
            // The writers' files end after their last count, whether or not it fills its
            // line: the counts are all read.
            if (ownFile && OnlyBlanksLeft(in)) {
                s.nrPoints = i - 1;
                break;
            }
            s.yData[static_cast<std::size_t>(i)] = ReadFreeFormatItem<double>(in);
            r.stored(i);
        }
    }
    r.closeFile();
    r.reportDone();
}

}  // namespace

const PatternReader kWppfReader{{.beforeDialog = {"Reading WPPF/Profit file."}}, ParseWppf};

void mnuWppf_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kWppfReader);
}

void mnuSaveWppf1_Click(Context& ctx, PatternSession& pattern) {
    WriteWppf(ctx, pattern, kWppf1);
}
void mnuSaveWppf2_Click(Context& ctx, PatternSession& pattern) {
    WriteWppf(ctx, pattern, kWppf2);
}

}  // namespace orvel
