/*
 * Tests the writer and the reader of Siemens ascii files against one pattern store, s, and the
 * text of the report pad. Writer tests fill the store with Scan, run the save handler and compare
 * the lines written; reader tests run the open handler on prepared text or a real file and look at
 * the values, flags and messages left behind. The store lives through a whole test, so a second
 * read starts from what the first one left. Counts are held from index 1, which is why the last
 * one is at yData[nrPoints].
 */
#include "pattern/SiemensFormat.h"

#include <gtest/gtest.h>

#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"
#include "pattern/XylibPoints.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::FormatFixture;

// Adds a builder for small input files to the common fixture.
struct SiemensTest : FormatFixture {
    // A header of the given key lines, "_COUNTS" and the data lines.
    static std::string File(const std::string& keys, const std::string& data) {
        return ";comment\r\n" + keys + "_COUNTS\r\n" + data;
    }
};

TEST_F(SiemensTest, WriterHeaderCountLinesAndReport) {
    // 4001 counts leave one over after 500 lines of eight, so the last line is a short one.
    std::vector<double> y(4001, 10.0);
    y[0] = 1234.4;
    y[1] = 99999999;  // kept whole, wider than its field
    y.back() = 7.5;
    Scan(5, 0.02, y);
    s.dataTitle = "My sample";
    const auto lines = CrLfLines(WriteBytes(mnuSaveSiemens_Click));
    const std::vector<std::string> header = {";AW      Converted by Orvel v3.beta",
                                             "_FILEVERSION=' '",
                                             "_SAMPLE='My sample'",
                                             "_+SAMPLE=' Old file structure Orvel v3.beta'",
                                             "_DATAMEASURED='18-Dec-2026 17:53:14'",
                                             "_WL1=1.54056",
                                             "_WL2=1.54439",
                                             "_WL3=1.3921",
                                             "_WLRATIO=0.500",
                                             "_ANODE=Cu",
                                             ";Range  1",
                                             "_DRIVE='COUPLED'",
                                             "_STEPTIME= 10.0",
                                             "_STEPSIZE= 0.0200000",
                                             "_STEPMODE=S",
                                             "_START= 5.000",
                                             "_2THETA= 5.000",
                                             "_THETA= 2.500",
                                             "_KHI=   0.000",
                                             "_PHI=   0.000",
                                             "_STEPCOUNT=  4001",
                                             "_COUNTS"};
    // The 22 header lines are followed by 500 full lines and one line with a single count.
    ASSERT_EQ(lines.size(), 22u + 501u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 22), header);
    // A count that fills its field is set off by a blank.
    EXPECT_EQ(lines[22], "   1234. 99999999.     10.     10.     10.     10.     10.     10.");
    // A normal line is eight fields of 8 characters. The line before it is longer, 66 characters,
    // because 99999999 with its point and the added blank takes ten.
    EXPECT_EQ(lines[23].size(), 64u);
    EXPECT_EQ(lines.back(), "      8.");

    // The mean is formed from the stored values, not the rounded ones in the file: 1234.4,
    // 99999999, 7.5 and 3998 tens, which make 39980, divided by 4001.
    const std::vector<std::string> pad = {
        kSeparatorLine,
        "Siemens ascii file.",
        "The average value of intensity is " + NumberText((1234.4 + 99999999 + 7.5 + 39980) / 4001),
        "The maximum value of intensity is 99999999",
        "The filename is " + w.ws.chosen.outputFileName,
        "Most of the fields are fixed, check the datafile.",
        "Siemens ascii file written; some of the fields are "
        "default - date, wavelength...",
        NowText(w.ws)};
    EXPECT_EQ(CrLfLines(w.pad()), pad);
}

// 100.000 is one character wider than the room for the start, so the blank after the equals sign
// disappears and no digit is cut. Theta is half of the start, 50.000. The mean, (1234 + 1235) / 2
// = 1234.5, goes to the report and has no line in the header.
TEST_F(SiemensTest, WriterFieldsKeptWholeAndMeanOnlyReported) {
    Scan(100, 0.05, {1234, 1235});
    const auto lines = CrLfLines(WriteBytes(mnuSaveSiemens_Click));
    EXPECT_EQ(lines[15], "_START=100.000");
    EXPECT_EQ(lines[17], "_THETA=50.000");
    EXPECT_TRUE(PadHas("The average value of intensity is 1234.5"));
    EXPECT_EQ(lines[22], "   1234.   1235.");
    EXPECT_EQ(lines.size(), 23u);
}

TEST_F(SiemensTest, WriterRefusesAnEmptyStore) {
    // The answer has to be waiting before the handler runs, because the handler asks for it while
    // it is working.
    w.messages.answer(MsgAnswer::Ok);
    mnuSaveSiemens_Click(w.ws, w.ws.pattern);
    EXPECT_TRUE(PadHas("I don't have any data..."));
    // A refused save must not leave an empty output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.dat")));
}

// The writer itself puts out a _+SAMPLE line beside _SAMPLE, so the reader has to tell the two
// apart and take the title from the second. The end is derived, not read: 10.5 + (3 - 1) * 0.05 =
// 10.6. The ten lines reported are the comment, six keys, _COUNTS and two data lines.
TEST_F(SiemensTest, ReaderTakesTheKeysInAnyCase) {
    s.dataTitle = "old";
    const auto pad =
        Read(mnuSiemens_Click, File("_+SAMPLE='not this'\r\n_sample='My sample'\r\n_start=10.5\r\n"
                                    "_StepSize= 0.05\r\n_STEPTIME=4\r\n_STEPCOUNT= 3\r\n",
                                    "   1.   2.\r\n   3.\r\n"));
    EXPECT_EQ(s.dataTitle, "My sample");
    EXPECT_EQ(s.startX, 10.5);
    EXPECT_EQ(s.stepX, 0.05);
    EXPECT_EQ(s.nrPoints, 3);
    EXPECT_EQ(s.endX, 10.6);
    EXPECT_EQ(s.yData[3], 3);
    EXPECT_TRUE(s.hasXRange && s.hasY);
    EXPECT_FALSE(s.hasFullX || s.hasEsd);
    const std::vector<std::string> want = {kSeparatorLine,
                                           "Reading data file in Siemens format.",
                                           "The filename is " + w.ws.chosen.inputFileName,
                                           "This file has 10 lines",
                                           "0 line(s) will be ignored.",
                                           "Reading some info from header.",
                                           "The number of data points is 3",
                                           "Domain in header ; start, step, end :10.5, 0.05, 10.6",
                                           "Done...",
                                           NowText(w.ws),
                                           kSeparatorLine};
    EXPECT_EQ(pad, want);
}

// The end follows the count that is finally used: four counts from 10 in steps of 1 end at 13, two
// end at 11. Twelve counts are the four wanted plus the eight tolerated; the thirteenth causes the
// error. An x among the counts fails with the two counts before it already stored.
TEST_F(SiemensTest, StepCountAgainstTheCountsTheFileHolds) {
    struct Case {
        const char* data;
        std::int32_t nrPoints;
        double endX;
        const char* cause;  // of an error
    };
    // _STEPCOUNT is 4: up to eight counts more are passed over, fewer counts shorten the
    // pattern, more than that is an error.
    const Case cases[] = {
        {"1 2 3 4\r\n", 4, 13, nullptr},
        {"1 2 3 4 5 6 7 8 9 10 11 12\r\n", 4, 13, nullptr},
        {"1 2\r\n", 2, 11, nullptr},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13\r\n", 4, 0,
         "The cause: Subscript out of range (reading stopped in line 6)"},
        {"1 2 x\r\n", 2, 0, "The cause: Type mismatch (reading stopped in line 6)"},
    };
    for (const Case& c : cases) {
        const auto pad =
            Read(mnuSiemens_Click, File("_START=10\r\n_STEPSIZE=1\r\n_STEPCOUNT=4\r\n", c.data));
        EXPECT_EQ(s.nrPoints, c.nrPoints) << c.data;
        // Holds for the failing cases too: counts read before an error stay in the store, and the
        // cleared flags are what mark them as not valid.
        EXPECT_EQ(s.yData[2], 2) << c.data;
        // The end is not compared for the failing cases, so the 0 in their rows is a filler and no
        // expected value.
        if (c.cause) {
            EXPECT_EQ(pad.end()[-3], "An error has occured. ") << c.data;
            EXPECT_EQ(pad.end()[-2], "") << c.data;
            EXPECT_EQ(pad.back(), c.cause) << c.data;
            EXPECT_TRUE(NoFlags()) << c.data;
        } else {
            EXPECT_EQ(s.endX, c.endX) << c.data;
            EXPECT_TRUE(s.hasY && s.hasXRange) << c.data;
        }
    }
}

TEST_F(SiemensTest, WithoutStepCountTheCountsAreCounted) {
    // Twelve old counts are loaded first so that the size check below shows the array has shrunk:
    // eleven new counts plus the unused element 0 make 12.
    Scan(1, 1, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    const auto pad = Read(mnuSiemens_Click, File("_START=5\r\n_STEPSIZE=0.5\r\n",
                                                 "  1  2  3  4  5  6  7  8  9 10\r\n 11\r\n\r\n"));
    EXPECT_EQ(s.nrPoints, 11);
    // Eleven points from 5 in steps of 0.5 end at 5 + 10 * 0.5 = 10. The blank line at the end of
    // the data adds no point.
    EXPECT_EQ(s.endX, 10);
    EXPECT_EQ(s.yData.size(), 12u);
    EXPECT_EQ(s.yData[11], 11);
    EXPECT_TRUE(
        PadHas("The label _stepcount could not be found.  The number of points is "
               "estimated based on the number of lines of the file."));
    EXPECT_EQ(pad.back(), kSeparatorLine);
}

// Without _COUNTS the numbers are not guessed to be data and the read stops. With _COUNTS but no
// step the counts are still usable, so the two flags part: hasY is set and hasXRange is not.
TEST_F(SiemensTest, AHeaderWithoutCountsOrRangeIsNotTakenAsData) {
    auto pad = Read(mnuSiemens_Click, "_START=5\r\n_STEPSIZE=0.5\r\n1 2 3\r\n");
    EXPECT_EQ(pad.back(), "Fatal error. I can not find the _COUNTS statement. ");
    EXPECT_TRUE(NoFlags());

    // Without a step the range is not known.
    Read(mnuSiemens_Click, File("_START=5\r\n", "1 2 3\r\n"));
    EXPECT_TRUE(s.hasY);
    EXPECT_FALSE(s.hasXRange);

    // A key line without a value.
    pad = Read(mnuSiemens_Click, File("_START\r\n", "1 2 3\r\n"));
    EXPECT_EQ(pad.end()[-3], "An error has occured. ");
    EXPECT_EQ(pad.back(),
              "The cause: Invalid procedure call or argument (reading stopped in line 2)");
    EXPECT_TRUE(NoFlags());
}

// With noHeader set the _COUNTS line has no meaning to the reader, and ignoreLines has to step
// over it. The ten counts stand on lines of nine and one, so their number comes from the values
// and not from the lines. The start of 7 from the earlier scan stays in the store but is not
// marked as a valid range.
TEST_F(SiemensTest, WithoutHeaderEveryValueIsACount) {
    w.ws.pattern.readerOptions.noHeader = true;
    w.ws.pattern.readerOptions.ignoreLines = 1;
    Scan(7, 0.1, {1});
    const auto pad = Read(mnuSiemens_Click, "_COUNTS\r\n1 2 3 4 5 6 7 8 9\r\n10\r\n");
    EXPECT_EQ(s.nrPoints, 10);
    EXPECT_EQ(s.yData[10], 10);
    EXPECT_EQ(s.startX, 7);
    EXPECT_TRUE(s.hasY);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_TRUE(PadHas("No header definition: the maximum data points is 10"));
    EXPECT_TRUE(PadHas("1 line(s) will be ignored."));
}

TEST_F(SiemensTest, WrittenFilesReadBack) {
    ExpectRoundTrips(mnuSaveSiemens_Click, mnuSiemens_Click, "round trip", "uxd");
}

TEST_F(SiemensTest, CountsThatFillTheirFieldsReadBack) {
    // With the decimal point 1000000 fills its 8 columns, and 12345678 and -1234567 need nine.
    // They read back as separate numbers because the writer puts a blank before such a count.
    const std::vector<double> y = {1, 1000000, 12345678, -1234567, 5};
    Scan(4.5, 0.021811, y);
    // The title is written between single quotes, so the reader must not end it at a quote inside
    // the text.
    s.dataTitle = "quartz 'A'";
    WriteBytes(mnuSaveSiemens_Click);
    ReadFile(mnuSiemens_Click, dir.file("out.dat"));
    EXPECT_EQ(Ys(), y);
    EXPECT_EQ(s.dataTitle, "quartz 'A'");
    EXPECT_EQ(s.stepX, 0.021811);
#ifdef ORVEL_HAVE_XYLIB
    // A second, independent reader guards against an error that writer and reader share and that
    // would cancel out in the round trip.
    EXPECT_EQ(test::LoadWithXylib(dir.file("out.dat"), "uxd").y, y);
#endif
}

// ---- Real files ----------------------------------------------------------------------------

std::string Real(const char* name) {
    return test::RealFile(std::string("siemens_uxd/") + name);
}

// What one real file must give: number of points, range, the first and last count, and the title.
struct RealUxd {
    const char* file;
    std::int32_t n;
    double start, step, end;
    double first, last;
    const char* title;
};
const RealUxd kRealUxd[] = {
    {"sample2.uxd", 876, 4.98, 0.04, 39.98, 665, 266, "VINAIGRE"},
    {"CDLY14F34.UXD", 3921, 4.5, 0.021811, 89.99912, 162, 31, "Corindon BRUKER v4"},
};

TEST_F(SiemensTest, RealFiles) {
    for (const RealUxd& f : kRealUxd) {
        const auto pad = ReadFile(mnuSiemens_Click, Real(f.file));
        EXPECT_EQ(pad.back(), kSeparatorLine) << f.file;
        EXPECT_EQ(s.nrPoints, f.n) << f.file;
        EXPECT_EQ(s.startX, f.start) << f.file;
        EXPECT_EQ(s.stepX, f.step) << f.file;
        // Start and step come straight from the text and are compared exactly; the end is
        // calculated in floating point and needs a tolerance.
        EXPECT_NEAR(s.endX, f.end, 1e-9) << f.file;
        EXPECT_EQ(s.yData[1], f.first) << f.file;
        EXPECT_EQ(s.yData[static_cast<std::size_t>(f.n)], f.last) << f.file;
        EXPECT_EQ(s.dataTitle, f.title) << f.file;
        EXPECT_TRUE(s.hasXRange && s.hasY) << f.file;
    }
    // Angle/count pairs under "_2THETACOUNTS": a layout this reader does not take.
    const auto pad = ReadFile(mnuSiemens_Click, Real("BT86.UXD"));
    // The loop above ended with a good read, so the flags of that pattern must have been cleared
    // by this failing one.
    EXPECT_EQ(pad.back(), "Fatal error. I can not find the _COUNTS statement. ");
    EXPECT_TRUE(NoFlags());
}

#ifdef ORVEL_HAVE_XYLIB
// All points of the file read by xylib's UXD reader are the store's.
void ExpectSamePoints(const PatternStore& s, const std::string& path) {
    const auto [x, y] = test::LoadWithXylib(path, "uxd");
    // The sizes must agree before the loop, because its index runs over xylib's points and is used
    // on the store's counts as well.
    ASSERT_EQ(static_cast<std::size_t>(s.nrPoints), y.size()) << path;
    for (std::size_t i = 0; i < y.size(); ++i) {
        // The store keeps no list of angles for such a file, so the angle is rebuilt as start + i
        // * step. Xylib counts from 0 and the store from 1, hence i + 1 for the count. A fatal
        // check stops at the first wrong point instead of reporting thousands.
        ASSERT_NEAR(s.startX + static_cast<double>(i) * s.stepX, x[i], 1e-9) << path << " " << i;
        ASSERT_EQ(s.yData[i + 1], y[i]) << path << " " << i;
    }
}

TEST_F(SiemensTest, RealFilesGiveXylibsPoints) {
    for (const RealUxd& f : kRealUxd) {
        ReadFile(mnuSiemens_Click, Real(f.file));
        ExpectSamePoints(s, Real(f.file));
    }
}
#endif

}  // namespace
}  // namespace orvel
