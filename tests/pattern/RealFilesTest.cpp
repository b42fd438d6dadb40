// Every pattern file of the real-data folder in one table: read by the reader that fits it (with
// the header options a user would set), checked against what the file holds, then written as XY
// text by the XY writer and compared with xylib's conversion of the same file, where xylib reads
// the format. The format tests look into each format's pitfalls; this table is the converter's
// view over all of them. The reflection lists (shelx_hkl, fullprof_fou) are not patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "pattern/DbwsFormats.h"
#include "pattern/FormatFixture.h"
#include "pattern/FreeFormats.h"
#include "pattern/GsasFormats.h"
#include "pattern/PhilipsFormats.h"
#include "pattern/Riet7Format.h"
#include "pattern/SiemensFormat.h"

namespace orvel {
namespace {

using Command = void (*)(Context&, PatternSession&);
using test::RealFile;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // not checked
constexpr double kAngle = 1e-6;  // the RD header holds single-precision values as doubles

struct Point {
    double x, y, esd;
};

// How xylib's intensities compare with the system's.
enum class XylibY {
    Same,
    Floor,  // RD: xylib rounds w * w / 100 down (and its arithmetic puts an exact whole count one
            // lower)
};

struct XylibFile {
    const char* type;
    int points;  // xylib's count; more than the system's where it keeps padding values
};

struct RealCase {
    const char* file;  // folder/name
    const char* reader;
    Command command;
    std::int16_t ignoreLines;
    bool noHeader;
    const char* typedStart;  // typed into the range question of the XY writer's check
    const char* typedStep;
    std::int32_t points;  // 0: the reader refuses the file
    double start, step, end;
    Point first{}, last{};
    XylibY xylibY;
    std::vector<XylibFile> xylib;
};

// clang-format off
const RealCase kCases[] = {
    // GSAS STD: counters are not a divisor; short files keep what they hold; nickel.raw: bank 1.
    {"gsas_std/garnet.raw", "GSAS STD", mnuGsasSTD_Click, 0, false, nullptr, nullptr,
     2679, 24, 0.05, 157.9, {24, 162, kNone}, {157.9, 135, kNone}, XylibY::Same, {}},
    {"gsas_std/PrSrMnO.gda", "GSAS STD", mnuGsasSTD_Click, 0, false, nullptr, nullptr,
     2395, 6, 0.05, 125.7, {6, 29, kNone}, {125.7, 15, kNone}, XylibY::Same, {}},
    {"gsas_std/A_SI3N4.XRA", "GSAS STD", mnuGsasSTD_Click, 0, false, nullptr, nullptr,
     5500, 10, 0.02, 119.98, {10, 77, kNone}, {119.98, 197, kNone}, XylibY::Same, {}},
    {"gsas_std/zro2.dat", "GSAS STD", mnuGsasSTD_Click, 0, false, nullptr, nullptr,
     5744, 20.12, 0.02, 134.98, {20.12, 160, kNone}, {134.98, 142, kNone}, XylibY::Same, {}},
    {"gsas_std/nickel.raw", "GSAS STD", mnuGsasSTD_Click, 0, false, nullptr, nullptr,
     5120, 0, 0.016, 81.904, {0, 2, kNone}, {81.904, 27, kNone}, XylibY::Same, {}},
    {"gsas_esd/2amino.gda", "GSAS ESD", mnuGsasESD_Click, 0, false, nullptr, nullptr,
     16001, 6, 0.002, 38, {6, 492.1, 25.9}, {38, 1772.1, 44.9}, XylibY::Same, {}},
    {"gsas_esd/Mn025_4K.dat", "GSAS ESD", mnuGsasESD_Click, 0, false, nullptr, nullptr,
     3296, 3, 0.05, 167.75, {3, 329, 36}, {167.75, 711, 37}, XylibY::Same, {}},
    {"gsas_esd/Er2Ge2O7_op2112_Ge113_2K.gss", "GSAS ESD", mnuGsasESD_Click, 0, false, nullptr,
     nullptr, 2459, 2.025, 0.05, 124.925, {2.025, 927.65, 29.15}, {124.925, 194.06, 14.80},
     XylibY::Same, {}},
    {"philips_udf/ZEOLITE.UDF", "Philips UDF", mnuPhilips_Click, 0, false, nullptr, nullptr,
     1700, 2, 0.04, 69.96, {2, 467, kNone}, {69.96, 50, kNone}, XylibY::Same,
     {{"philips_udf", 1700}}},
    {"philips_udf/01H2W13.UDF", "Philips UDF", mnuPhilips_Click, 0, false, nullptr, nullptr,
     2901, 2, 0.02, 60, {2, 253, kNone}, {60, 174, kNone}, XylibY::Same, {{"philips_udf", 2901}}},
    {"philips_rd/CPD-1A.RD", "Philips RD/SD", mnuPhilipsBinary_Click, 0, false, nullptr, nullptr,
     7251, 5, 0.02, 150, {5, 153.76, kNone}, {150, 21.16, kNone}, XylibY::Floor,
     {{"philips_rd", 7251}}},
    {"philips_rd/ZINCITE.RD", "Philips RD/SD", mnuPhilipsBinary_Click, 0, false, nullptr, nullptr,
     7251, 5, 0.02, 150, {5, 222.01, kNone}, {150, 65.61, kNone}, XylibY::Floor,
     {{"philips_rd", 7251}}},
    {"philips_rd/Sample2.rd", "Philips RD/SD", mnuPhilipsBinary_Click, 0, false, nullptr, nullptr,
     877, 4.98, 0.04, 40.02, {4.98, 660.49, kNone}, {40.02, 0, kNone}, XylibY::Floor,
     {{"philips_rd", 877}}},
    {"siemens_uxd/sample2.uxd", "Siemens", mnuSiemens_Click, 0, false, nullptr, nullptr,
     876, 4.98, 0.04, 39.98, {4.98, 665, kNone}, {39.98, 266, kNone}, XylibY::Same, {{"uxd", 876}}},
    {"siemens_uxd/CDLY14F34.UXD", "Siemens", mnuSiemens_Click, 0, false, nullptr, nullptr,
     3921, 4.5, 0.021811, 89.99912, {4.5, 162, kNone}, {89.99912, 31, kNone}, XylibY::Same,
     {{"uxd", 3921}}},
    // Angle/count pairs under "_2THETACOUNTS", which the Siemens reader does not take: read as
    // free X, Y after the 58 header lines.
    {"siemens_uxd/BT86.UXD", "free XY", mnuXY_Click, 58, false, nullptr, nullptr,
     2374, 3, 0.016, kNone, {3, 187, kNone}, {40, 269, kNone}, XylibY::Same, {{"uxd", 2374}}},
    // The LHPM reader ends in its error text on a last line short of ten values.
    {"lhpm/Al2O3.dat", "LHPM", mnuOpenLHPM_Click, 0, false, nullptr, nullptr,
     3296, 3, 0.05, 167.75, {3, 265, kNone}, {167.75, 270, kNone}, XylibY::Same, {{"dbws", 3300}}},
    {"lhpm/cime.dat", "LHPM", mnuOpenLHPM_Click, 0, false, nullptr, nullptr,
     7699, 8.01, 0.01, 84.99, {8.01, 2707, kNone}, {84.99, 939, kNone}, XylibY::Same,
     {{"dbws", 7699}, {"riet7", 7699}}},
    // Its 10-column header gives the 8-column DBWS header a step of 0: read without the header,
    // the range typed when the check asks for it. (xylib's dbws conversion has every x at 5.)
    {"dbws/hmt.dat", "DBWS", mnuDbws_Click, 1, true, "5", "0.02",
     7751, kNone, kNone, kNone, {kNone, 492, kNone}, {kNone, 505, kNone}, XylibY::Same,
     {{"riet7", 7751}}},
    // The Riet7 reader's 8-column range fields give a step of 0, and no reader takes a negative
    // start through the check: this file is refused.
    {"riet7/D1A5.dat", "Riet7", mnuRiet7_Click, 0, false, nullptr, nullptr,
     0, kNone, kNone, kNone, {}, {}, XylibY::Same, {}},
    {"xy_free/xy_text.txt", "free XY", mnuXY_Click, 0, false, nullptr, nullptr,
     4001, 20, 0.02, kNone, {20, 49, kNone}, {100, 29, kNone}, XylibY::Same, {{"text", 4001}}},
    {"xy_free/nacl01.dat", "free XY", mnuXY_Click, 0, false, nullptr, nullptr,
     840, 19.9143, 0.0387, kNone, {19.9143, 31, kNone}, {52.3751, 104, kNone}, XylibY::Same,
     {{"text", 840}}},
    {"xyz_free/Example.xye", "free XYZ", mnuXYZ_Click, 1, false, nullptr, nullptr,
     9751, kNone, kNone, kNone, {5, 81.96, 10.952}, {44, 68.28, 3.54}, XylibY::Same,
     {{"text", 9751}}},
};
// clang-format on

// The (x, y) lines of a text: comma- or tab-separated numbers; lines that do not begin with a
// number (xylib's '#' notes, empty lines) are skipped.
std::vector<std::pair<double, double>> XyLines(const std::string& text) {
    std::vector<std::pair<double, double>> points;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const char* p = line.c_str();
        char* after = nullptr;
        const double x = std::strtod(p, &after);
        if (after == p) continue;
        while (*after == ',' || *after == ' ' || *after == '\t')
            ++after;
        points.emplace_back(x, std::strtod(after, nullptr));
    }
    return points;
}

bool Close(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

struct RealFilesTest : test::FormatFixture {
    double X(std::int32_t i) const {
        return s.hasFullX ? s.xData[static_cast<std::size_t>(i)] : s.startX + (i - 1) * s.stepX;
    }
    void ExpectPoint(const RealCase& c, std::int32_t i, const Point& p) const {
        const auto k = static_cast<std::size_t>(i);
        if (!std::isnan(p.x)) {
            EXPECT_NEAR(X(i), p.x, kAngle) << c.file << " point " << i;
        }
        EXPECT_NEAR(s.yData[k], p.y, 1e-9) << c.file << " point " << i;
        if (!std::isnan(p.esd)) {
            EXPECT_TRUE(s.hasEsd) << c.file;
            EXPECT_NEAR(s.esdData[k], p.esd, 1e-9) << c.file << " point " << i;
        }
    }
};

TEST_F(RealFilesTest, EveryFileReadsAsItHoldsItAndConvertsToXylibsXY) {
    for (const RealCase& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " read as " + c.reader);
        w.ws.pattern.readerOptions.ignoreLines = c.ignoreLines;
        w.ws.pattern.readerOptions.noHeader = c.noHeader;
        if (c.command == mnuRiet7_Click) w.messages.answer(MsgAnswer::Ok);  // the error's box
        ReadFile(c.command, RealFile(c.file));
        w.ws.pattern.readerOptions = ReaderOptions{};
        if (c.points == 0) {
            EXPECT_FALSE(s.hasY);
            continue;
        }
        ASSERT_TRUE(s.hasY) << w.pad();
        ASSERT_EQ(s.nrPoints, c.points);
        const struct {
            double read, want;
        } range[] = {{s.startX, c.start}, {s.stepX, c.step}, {s.endX, c.end}};
        for (const auto& r : range)
            if (!std::isnan(r.want)) {
                EXPECT_NEAR(r.read, r.want, kAngle);
            }
        ExpectPoint(c, 1, c.first);
        ExpectPoint(c, c.points, c.last);

        // To XY: the check computes X from the range, or asks for a range the file lacks.
        if (c.typedStart) {
            w.messages.answer(MsgAnswer::Ok);
            w.input.answer(c.typedStart);
            w.input.answer(c.typedStep);
        }
        const std::string xy = WriteBytes(mnuSaveXY_Click, "converted.xy");
        const auto ours = XyLines(xy.substr(xy.find('\n') + 1));  // after the title line
        ASSERT_EQ(ours.size(), static_cast<std::size_t>(c.points));
        for (const XylibFile& x : c.xylib) {
            SCOPED_TRACE(std::string("xylib ") + x.type);
            const std::string name =
                std::string(c.file).replace(std::string(c.file).find('/'), 1, "__");
            const auto theirs =
                XyLines(test::ReadBytes(RealFile("xylib_xy/" + name + "." + x.type + ".xy")));
            ASSERT_EQ(theirs.size(), static_cast<std::size_t>(x.points));
            for (std::size_t i = 0; i < ours.size(); ++i) {
                // Our X has up to 5 decimals, xylib's 6.
                ASSERT_TRUE(Close(ours[i].first, theirs[i].first, 1e-5))
                    << "point " << i + 1 << ": x " << ours[i].first << " / " << theirs[i].first;
                const double y = ours[i].second, their = theirs[i].second;
                const bool same =
                    c.xylibY == XylibY::Same
                        ? Close(y, their, 1e-5)
                        : their == std::floor(y) || (their == y - 1 && y == std::floor(y));
                ASSERT_TRUE(same) << "point " << i + 1 << ": y " << y << " / " << their;
            }
        }
    }
}

}  // namespace
}  // namespace orvel
