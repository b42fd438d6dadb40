// Every format to every format. One 4,001-point pattern with a known range, title and deviations
// is written by every writer; each file is read back by every reader of its format, and the
// store so read is written by every writer again. A second file equals the first byte for byte
// wherever the format read back keeps what the second writer writes; the table below states
// what each format keeps, and the whole matrix is checked against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pattern/DbwsFormats.h"
#include "pattern/DplotExport.h"
#include "pattern/FreeFormats.h"
#include "pattern/GsasFormats.h"
#include "pattern/PhilipsFormats.h"
#include "pattern/Riet7Format.h"
#include "pattern/ScintagFormat.h"
#include "pattern/SiemensFormat.h"
#include "pattern/SietronicsFormat.h"
#include "pattern/WppfFormats.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::ScriptedWorld;
using test::TempFolder;
using Command = void (*)(Context&, PatternSession&);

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
const int kWholeTitle = static_cast<int>(kTitle.size());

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

enum class Counts { Whole, Decimals };
enum class Esd { None, Whole, Decimals };
enum class Range {
    None,    // no X and no range known: the check asks for start and step (typed as the
             // pattern's)
    FromX,   // one X per point (5 decimals), no range: a header range is taken from the X values
    Header,  // start, step and end from the header
};

// The decimals of the start, step and end a file holds (of the first and last X for a format
// of one X per point).
constexpr int kAllDigits = 15;  // as number texts: 15 significant digits
constexpr int kComputed = -1;   // not in the file: computed from start, step and count
constexpr int kNotHeld = -2;
struct Decimals {
    int start, step, end;
};

// What a file of the format gives back to its reader.
struct Keeps {
    int title;  // leading characters of the title that come back unchanged
    Range range;
    Decimals decimals;
    Counts counts;
    Esd esd;
};

// What a writer puts into its file from the store.
struct Writes {
    int title;  // leading characters of the title
    Counts counts;
    Esd esd;
    bool rangeToFifteenDigits;  // a header range as plain number texts, from the X values when
                                // the store has no range
};

struct Reading {
    const char* name;
    Command reader;
    std::int16_t ignoreLines;  // the free formats' title line
};

struct Format {
    const char* name;
    const char* file;  // the same name in both rounds: the Riet7 header holds it
    Command writer;
    Writes writes;
    std::vector<Reading> readers;
    Keeps keeps;
};

// clang-format off
const std::vector<Format> kFormats = {
    {"Y", "y.dat", mnuSaveY_Click, {30, Counts::Decimals, Esd::None, false},
     {{"free Y", mnuY_Click, 1}, {"Line Y", mnuAscii1_Click, 1}},
     {0, Range::None, {kNotHeld, kNotHeld, kNotHeld}, Counts::Decimals, Esd::None}},
    {"XY", "xy.dat", mnuSaveXY_Click, {30, Counts::Decimals, Esd::None, false},
     {{"free XY", mnuXY_Click, 1}, {"Line XY", mnuAscii2_Click, 1}},
     {0, Range::FromX, {5, kNotHeld, 5}, Counts::Decimals, Esd::None}},
    {"XYZ", "xyz.dat", mnuSaveXYZ_Click, {30, Counts::Decimals, Esd::Decimals, false},
     {{"free XYZ", mnuXYZ_Click, 1}, {"Line XYZ", mnuAscii3_Click, 1}},
     {0, Range::FromX, {5, kNotHeld, 5}, Counts::Decimals, Esd::Decimals}},
    // The DBWS reader's title is the program's title and the header's text after column 25;
    // the LHPM reader's is that text alone, which begins with the blanks before the title.
    {"DBWS", "dbws.dat", mnuSaveDbws_Click, {30, Counts::Whole, Esd::None, false},
     {{"DBWS", mnuDbws_Click, 0}},
     {0, Range::Header, {5, 5, 5}, Counts::Whole, Esd::None}},
    {"LHPM", "lhpm.dat", mnuSaveLHPM_Click, {30, Counts::Whole, Esd::None, false},
     {{"LHPM", mnuOpenLHPM_Click, 0}},
     {0, Range::Header, {5, 5, 3}, Counts::Whole, Esd::None}},
    {"GSAS ESD", "esd.gsa", mnuSaveGsasESD_Click, {80, Counts::Whole, Esd::Whole, false},
     {{"GSAS ESD", mnuGsasESD_Click, 0}},
     {80, Range::Header, {kAllDigits, kAllDigits, kComputed}, Counts::Whole, Esd::Whole}},
    {"GSAS STD", "std.gsa", mnuSaveGsasSTD_Click, {80, Counts::Whole, Esd::None, false},
     {{"GSAS STD", mnuGsasSTD_Click, 0}},
     {80, Range::Header, {kAllDigits, kAllDigits, kComputed}, Counts::Whole, Esd::None}},
    // The UDF reader keeps the ",/" after the sample name; the Riet7 reader the whole first line.
    {"Philips UDF", "udf.udf", mnuSavePhilips_Click, {30, Counts::Whole, Esd::None, false},
     {{"Philips UDF", mnuPhilips_Click, 0}},
     {30, Range::Header, {4, 3, 4}, Counts::Whole, Esd::None}},
    {"Riet7", "riet7.da", mnuSaveRiet_Click, {37, Counts::Whole, Esd::None, false},
     {{"Riet7", mnuRiet7_Click, 0}},
     {37, Range::Header, {5, 5, 3}, Counts::Whole, Esd::None}},
    // The CPI reader's title is the file's first line, "SIETRONICS XRD SCAN".
    {"Sietronics CPI", "cpi.cpi", mnuSaveSietronics_Click,
     {25, Counts::Decimals, Esd::None, true},
     {{"Sietronics CPI", mnuOpenSietronics_Click, 0}},
     {0, Range::Header, {kAllDigits, kAllDigits, kAllDigits}, Counts::Decimals, Esd::None}},
    // The WPPF/Profit reader reads the header's range but does not mark it as known.
    {"WPPF/Profit 1", "wppf1.dat", mnuSaveWppf1_Click, {60, Counts::Whole, Esd::None, false},
     {{"WPPF/Profit", mnuWppf_Click, 0}},
     {60, Range::None, {4, 5, 4}, Counts::Whole, Esd::None}},
    {"WPPF/Profit 2", "wppf2.dat", mnuSaveWppf2_Click, {60, Counts::Whole, Esd::None, false},
     {{"WPPF/Profit", mnuWppf_Click, 0}},
     {60, Range::None, {4, 5, 4}, Counts::Whole, Esd::None}},
    {"Scintag", "scintag.dat", mnuSaveScintag_Click,
     {kWholeTitle, Counts::Whole, Esd::Whole, false},
     {{"Scintag", mnuScintag_Click, 0}},
     {kWholeTitle, Range::Header, {7, 7, 7}, Counts::Whole, Esd::Whole}},
    {"Siemens", "siemens.uxd", mnuSaveSiemens_Click,
     {kWholeTitle, Counts::Whole, Esd::None, false},
     {{"Siemens", mnuSiemens_Click, 0}},
     {kWholeTitle, Range::Header, {3, 7, kComputed}, Counts::Whole, Esd::None}},
    {"DPLOT", "dplot.grf", mnuExportDplot_Click, {35, Counts::Decimals, Esd::None, false},
     {}, {}},
};
// clang-format on

// True when a store read from a file that keeps k gives writer w its first file again.
bool SameFile(const Keeps& k, const Writes& w) {
    if (k.title < w.title) return false;
    if (w.counts == Counts::Decimals && k.counts != Counts::Decimals) return false;
    if (w.esd == Esd::Decimals && k.esd != Esd::Decimals) return false;
    if (w.esd == Esd::Whole && k.esd == Esd::None) return false;
    if (w.rangeToFifteenDigits && k.range != Range::Header) return false;
    return true;
}

// '=' when a store read from a file that keeps k gives writer w its first file again, '.' when
// it gives another file ('x' in the actual rows: the writer wrote nothing). A store without X
// and without a range known has the range asked with fixed defaults and answered as typed.
char Expected(const Keeps& k, const Writes& w) {
    return SameFile(k, w) ? '=' : '.';
}

// Runs a writer into path. A store without a range or without X makes the check ask for them:
// the answers are the pattern's start and step, as the user would type them; answers the writer
// did not ask for are dropped.
void WriteTo(ScriptedWorld& w, Command writer, const std::string& path) {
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
    TempFolder first, second;
    {
        ScriptedWorld w;
        for (const Format& f : kFormats) {
            FillPattern(w.ws.pattern.store);
            WriteTo(w, f.writer, first.file(f.file));
            ASSERT_FALSE(first.read(f.file).empty()) << f.name << "\n" << w.pad();
        }
    }

    // One row per file read back, one column per writer: '=' the same file, '.' another. Every
    // writer starts from the store as the reader left it. The second matrix gives the store the
    // pattern's title again before each writer (as commands that set the title do), so that its
    // rows show what the formats keep of the data alone.
    std::string expected[2], actual[2];
    for (const Format& from : kFormats) {
        for (const Reading& r : from.readers) {
            ScriptedWorld w;
            w.ws.pattern.readerOptions.ignoreLines = r.ignoreLines;
            w.files.choose(first.file(from.file));
            r.reader(w.ws, w.ws.pattern);
            const PatternStore readBack = w.ws.pattern.store;
            ASSERT_EQ(readBack.nrPoints, kPoints) << from.name << " read by " << r.name << "\n"
                                                  << w.pad();
            ASSERT_TRUE(readBack.hasY) << from.name << " read by " << r.name;
            w.ws.pattern.readerOptions.ignoreLines = 0;

            for (int titled = 0; titled < 2; ++titled) {
                Keeps keeps = from.keeps;
                if (titled) keeps.title = kWholeTitle;
                const std::string row = std::string(from.name) + " read by " + r.name + ": ";
                expected[titled] += row;
                actual[titled] += row;
                for (const Format& to : kFormats) {
                    w.ws.pattern.store = readBack;
                    if (titled) w.ws.pattern.store.dataTitle = kTitle;
                    std::filesystem::remove(second.file(to.file));
                    WriteTo(w, to.writer, second.file(to.file));
                    expected[titled] += Expected(keeps, to.writes);
                    actual[titled] += !second.exists(to.file)                       ? 'x'
                                      : second.read(to.file) == first.read(to.file) ? '='
                                                                                    : '.';
                }
                expected[titled] += '\n';
                actual[titled] += '\n';
            }
        }
    }
    std::string columns = "columns:";
    for (const Format& to : kFormats)
        columns += std::string(" ") + to.name + ",";
    EXPECT_EQ(actual[0], expected[0]) << "titles as read back; " << columns;
    EXPECT_EQ(actual[1], expected[1]) << "the title given again; " << columns;
}

double Rounded(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// The decimals column of the table: a range of many decimals comes back to the decimals the
// format holds.
TEST(ConversionMatrix, RangesComeBackToTheDecimalsTheFormatsHold) {
    TempFolder folder;
    const double start = 5.123456789, step = 0.012345678;
    const std::int32_t n = 9;
    for (const Format& f : kFormats) {
        if (f.readers.empty() || f.keeps.decimals.start == kNotHeld) continue;
        ScriptedWorld w;
        PatternStore& s = w.ws.pattern.store;
        FillPattern(s);
        s.nrPoints = n;
        s.startX = start;
        s.stepX = step;
        s.endX = start + (n - 1) * step;
        for (std::int32_t i = 1; i <= n; ++i)
            s.xData[static_cast<std::size_t>(i)] = (i - 1) * step + start;
        WriteTo(w, f.writer, folder.file(f.file));
        const Reading& r = f.readers.front();
        w.ws.pattern.readerOptions.ignoreLines = r.ignoreLines;
        w.files.choose(folder.file(f.file));
        r.reader(w.ws, w.ws.pattern);
        ASSERT_EQ(s.nrPoints, n) << f.name << "\n" << w.pad();

        const bool perPoint = f.keeps.range == Range::FromX;
        const double readStart = perPoint ? s.xData[1] : s.startX;
        const double readEnd = perPoint ? s.xData[static_cast<std::size_t>(n)] : s.endX;
        const struct {
            const char* what;
            double read, given;
            int decimals;
        } parts[] = {{"start", readStart, start, f.keeps.decimals.start},
                     {"step", s.stepX, step, f.keeps.decimals.step},
                     {"end", readEnd, start + (n - 1) * step, f.keeps.decimals.end}};
        for (const auto& p : parts) {
            if (p.decimals == kNotHeld) continue;
            const double want = p.decimals == kComputed
                                    ? (n - 1) * s.stepX + s.startX
                                    : Rounded(p.given, std::min(p.decimals, kAllDigits - 1));
            EXPECT_NEAR(p.read, want, 1e-12) << f.name << " " << p.what;
        }
    }
}

}  // namespace
}  // namespace orvel
