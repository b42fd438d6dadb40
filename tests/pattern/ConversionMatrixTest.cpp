// Every format to every format. One 4,001-point pattern with a known range, title and deviations
// is written by every writer of the table of formats; each file is read back by every reader of
// its format, and the store so read is written by every writer again. A second file equals the
// first byte for byte wherever the format read back keeps what the second writer writes; the
// table of formats states what each one keeps, and the whole matrix is checked against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pattern/PatternFormats.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::ScriptedWorld;
using test::TempFolder;

// The pattern: a range with three decimals (the fewest any range header keeps), intensities and
// deviations with three decimals, an 80-character title.
constexpr std::int32_t kPoints = 4001;
constexpr double kStart = 5.125;
constexpr double kStep = 0.025;
constexpr double kEnd = 105.125;
constexpr const char* kStartText = "5.125";
constexpr const char* kStepText = "0.025";
const std::string kTitle =
    "Corundum plate 7 Cu Ka1 40 kV 30 mA fixed slits 0.5 deg step scan 2 s a step 001";

// Intensities and deviations end in .125 or .875 by turns, so that whole counts round half the
// points down and half up: the mean of the rounded counts is the pattern's mean to the
// Scintag header's precision. The deviations are not the square roots that the check computes.
void FillPattern(PatternStore& s) {
    s = PatternStore{};
    s.nrPoints = kPoints;
    s.xData.assign(kPoints + 1, 0.0);
    s.yData.assign(kPoints + 1, 0.0);
    s.esdData.assign(kPoints + 1, 0.0);
    for (std::int32_t i = 1; i <= kPoints; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double fraction = i % 2 ? 0.125 : 0.875;
        s.xData[k] = (i - 1) * kStep + kStart;  // as the check computes X from the range
        s.yData[k] = 150 + (i * 7919) % 20011 + fraction;
        s.esdData[k] = 3 + (i * 31) % 97 + fraction;
    }
    s.startX = kStart;
    s.stepX = kStep;
    s.endX = kEnd;
    s.dataTitle = kTitle;
    s.hasFullX = s.hasXRange = s.hasY = s.hasEsd = true;
}

// The characters of the pattern's title that a title length of the table stands for.
int Characters(int title) {
    return std::min(title, static_cast<int>(kTitle.size()));
}

// True when a store read from a file that keeps k gives the writer of a format that keeps w its
// first file again.
bool SameFile(const FormatKeeps& k, const FormatKeeps& w) {
    if (Characters(k.title) < Characters(w.titleWritten)) return false;
    if (w.counts == Counts::Decimals && k.counts != Counts::Decimals) return false;
    if (w.esd == Deviations::Decimals && k.esd != Deviations::Decimals) return false;
    if (w.esd == Deviations::Whole && k.esd == Deviations::None) return false;
    if (w.rangeAsNumberText && k.x != XScale::Range) return false;
    return true;
}

// '=' when a store read from a file that keeps k gives writer w its first file again, '.' when
// it gives another file ('x' in the actual rows: the writer wrote nothing). A store without X
// and without a range known has the range asked with fixed defaults and answered as typed.
char Expected(const FormatKeeps& k, const FormatKeeps& w) {
    return SameFile(k, w) ? '=' : '.';
}

// One file written: a Save as item of a format. Its name is the same in both rounds: the Riet7
// header holds it.
struct Written {
    const PatternFormat* format;
    const SaveItem* writer;
    std::string file() const { return std::string(writer->name) + ".dat"; }
};

std::vector<Written> Writers() {
    std::vector<Written> all;
    for (const PatternFormat& f : PatternFormats())
        for (const SaveItem& s : f.saveItems())
            all.push_back({&f, &s});
    return all;
}

// Runs a writer into path. A store without a range or without X makes the check ask for them:
// the answers are the pattern's start and step, as the user would type them; answers the writer
// did not ask for are dropped.
void WriteTo(ScriptedWorld& w, PatternCommand writer, const std::string& path) {
    w.messages.answer(MsgAnswer::Ok);
    w.input.answer(kStartText);
    w.input.answer(kStepText);
    w.files.choose(path);
    writer(w.ws, w.ws.pattern);
    w.messages.answers.clear();
    w.input.answers.clear();
    w.files.answers.clear();
}

TEST(ConversionMatrix, EveryFormatToEveryFormat) {
    const std::vector<Written> writers = Writers();
    TempFolder first, second;
    {
        ScriptedWorld w;
        for (const Written& f : writers) {
            FillPattern(w.ws.pattern.store);
            WriteTo(w, f.writer->command, first.file(f.file()));
            ASSERT_FALSE(first.read(f.file()).empty()) << f.writer->name << "\n" << w.pad();
        }
    }

    // One row per file read back, one column per writer: '=' the same file, '.' another. Every
    // writer starts from the store as the reader left it. The second matrix gives the store the
    // pattern's title again before each writer (as commands that set the title do), so that its
    // rows show what the formats keep of the data alone.
    std::string expected[2], actual[2];
    for (const Written& from : writers) {
        for (const OpenItem& r : from.format->openItems()) {
            ScriptedWorld w;
            w.ws.pattern.readerOptions.ignoreLines = from.format->readBackIgnoring;
            w.files.choose(first.file(from.file()));
            r.command(w.ws, w.ws.pattern);
            const PatternStore readBack = w.ws.pattern.store;
            ASSERT_EQ(readBack.nrPoints, kPoints)
                << from.writer->name << " read by " << r.name << "\n"
                << w.pad();
            ASSERT_TRUE(readBack.hasY) << from.writer->name << " read by " << r.name;
            w.ws.pattern.readerOptions.ignoreLines = 0;

            for (int titled = 0; titled < 2; ++titled) {
                FormatKeeps keeps = from.format->keeps;
                if (titled) keeps.title = kWholeTitle;
                const std::string row =
                    std::string(from.writer->name) + " read by " + r.name + ": ";
                expected[titled] += row;
                actual[titled] += row;
                for (const Written& to : writers) {
                    w.ws.pattern.store = readBack;
                    if (titled) w.ws.pattern.store.dataTitle = kTitle;
                    std::filesystem::remove(second.file(to.file()));
                    WriteTo(w, to.writer->command, second.file(to.file()));
                    expected[titled] += Expected(keeps, to.format->keeps);
                    actual[titled] += !second.exists(to.file())                         ? 'x'
                                      : second.read(to.file()) == first.read(to.file()) ? '='
                                                                                        : '.';
                }
                expected[titled] += '\n';
                actual[titled] += '\n';
            }
        }
    }
    std::string columns = "columns:";
    for (const Written& to : writers)
        columns += std::string(" ") + to.writer->name + ",";
    EXPECT_EQ(actual[0], expected[0]) << "titles as read back; " << columns;
    EXPECT_EQ(actual[1], expected[1]) << "the title given again; " << columns;
}

double Rounded(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// The decimals of the table: a range of many decimals comes back to the decimals the format
// holds, through each of its readers.
TEST(ConversionMatrix, RangesComeBackToTheDecimalsTheFormatsHold) {
    TempFolder folder;
    const double start = 5.123456789, step = 0.012345678;
    const std::int32_t n = 9;
    for (const Written& f : Writers()) {
        const FormatKeeps& keeps = f.format->keeps;
        if (keeps.decimals.start == kNotHeld) continue;
        for (const OpenItem& r : f.format->openItems()) {
            ScriptedWorld w;
            PatternStore& s = w.ws.pattern.store;
            FillPattern(s);
            s.nrPoints = n;
            s.startX = start;
            s.stepX = step;
            s.endX = start + (n - 1) * step;
            for (std::int32_t i = 1; i <= n; ++i)
                s.xData[static_cast<std::size_t>(i)] = (i - 1) * step + start;
            WriteTo(w, f.writer->command, folder.file(f.file()));
            w.ws.pattern.readerOptions.ignoreLines = f.format->readBackIgnoring;
            w.files.choose(folder.file(f.file()));
            r.command(w.ws, w.ws.pattern);
            ASSERT_EQ(s.nrPoints, n) << r.name << "\n" << w.pad();

            const bool perPoint = keeps.x == XScale::PerPoint;
            const double readStart = perPoint ? s.xData[1] : s.startX;
            const double readEnd = perPoint ? s.xData[static_cast<std::size_t>(n)] : s.endX;
            const struct {
                const char* what;
                double read, given;
                int decimals;
            } parts[] = {{"start", readStart, start, keeps.decimals.start},
                         {"step", s.stepX, step, keeps.decimals.step},
                         {"end", readEnd, start + (n - 1) * step, keeps.decimals.end}};
            for (const auto& p : parts) {
                if (p.decimals == kNotHeld) continue;
                const double want = p.decimals == kComputed
                                        ? (n - 1) * s.stepX + s.startX
                                        : Rounded(p.given, std::min(p.decimals, kAllDigits - 1));
                EXPECT_NEAR(p.read, want, 1e-12)
                    << f.writer->name << " read by " << r.name << " " << p.what;
            }
        }
    }
}

}  // namespace
}  // namespace orvel
