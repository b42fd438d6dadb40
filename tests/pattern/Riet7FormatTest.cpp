#include "pattern/Riet7Format.h"

#include <gtest/gtest.h>

#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"
#include "pattern/XylibPoints.h"

namespace orvel {
namespace {

using test::Counts;

struct Riet7Test : test::FormatFixture {};

const char* const kTail = "    MeasureDateTime 19/02/1999   15:29   StepTime   3.00";
const char* const kEolLine =
    "Please check that you don't have extra EOL characters. Look at the file with PFE or a "
    "standard DOS editor";

// ---- Writer ------------------------------------------------------------------------------------

TEST_F(Riet7Test, WriterWritesTheFixedHeaderAndTenCountsALine) {
    Scan(5, 0.02, Counts(25));
    s.yData[1] = 1234.5;
    s.yData[2] = -999999;
    s.yData[3] = 9999999;
    s.endX = 85;  // the store's range is written as it stands
    s.dataTitle = "ten chars.";
    const auto pad = Write(mnuSaveRiet_Click, "scan_long_name.dat");
    const auto lines = WrittenLines("scan_long_name.dat");
    ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(pad);
    EXPECT_EQ(lines[0], "ten chars." + std::string(27, ' ') + "DataFileName scan_lon");
    EXPECT_EQ(lines[1], "DiffrType PW3710   GeneratorVoltage 40   TubeCurrent 40");
    EXPECT_EQ(lines[2], "Anode Cu    Alpha1  1.54056    Alpha2  1.54439    Ratio  0.50000");
    EXPECT_EQ(lines[3], "MonochromatorUsed YES   DivergenceSlit 1      ReceivingSlit 0.3");
    EXPECT_EQ(lines[4], std::string("   5.000   0.020    85.0") + kTail);
    EXPECT_EQ(lines[5].substr(0, 24), "    1235 -999999 9999999");
    EXPECT_EQ(lines[5].size(), 80u);
    EXPECT_EQ(lines[6].size(), 80u);
    EXPECT_EQ(lines[7], MaskedField(s.yData[21], "#######0", 8) +
                            MaskedField(s.yData[22], "#######0", 8) +
                            MaskedField(s.yData[23], "#######0", 8) +
                            MaskedField(s.yData[24], "#######0", 8) +
                            MaskedField(s.yData[25], "#######0", 8));
    EXPECT_EQ(s.dataTitle, "ten chars.");
    const std::vector<std::string> want = {
        kSeparatorLine,
        "Riet7 ascii file.",
        "Warning: Details ignored (wavelength, date, etc). You will need to edit the header.",
        "The filename is " + dir.file("scan_long_name.dat"),
        "Riet7 file saved, it seems to be ok...Check and adjust the header.",
        NowText(w.ws)};
    EXPECT_EQ(pad, want);
    EXPECT_FALSE(w.busy.busy());
}

TEST_F(Riet7Test, WriterCutsTheTitleAndTakesTheRangeFromTheXValuesWithoutARange) {
    Scan(10, 0.05, Counts(9));
    s.hasXRange = false;
    s.startX = 1;  // stale
    s.stepX = 7;
    s.endX = 2;
    s.dataTitle = std::string(50, 'T');
    Write(mnuSaveRiet_Click);
    const auto first = WrittenLines();
    Write(mnuSaveRiet_Click);
    const auto lines = WrittenLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], first[0]);
    EXPECT_EQ(lines[0], std::string(37, 'T') + "DataFileName out.dat");
    EXPECT_EQ(lines[4], std::string("  10.000   0.050    10.4") + kTail);
    EXPECT_EQ(s.dataTitle, std::string(50, 'T'));
}

TEST_F(Riet7Test, WriterRefusesCountsThatWouldRunIntoTheFieldBefore) {
    for (double y : {10000000.0, -1000000.0}) {
        Scan(5, 0.02, {1, y, 3});
        const auto pad = Write(mnuSaveRiet_Click);
        EXPECT_EQ(pad.end()[-2], "An error has occured.") << y;
        EXPECT_EQ(pad.back(), "Overflow: nothing was written to " + dir.file("out.dat") + ".");
        EXPECT_FALSE(w.busy.busy());
    }
    Scan(10000.5, 0.02, {1, 2});  // a start wider than its field
    EXPECT_EQ(Write(mnuSaveRiet_Click).end()[-2], "An error has occured.");
}

// ---- Reader ------------------------------------------------------------------------------------

TEST_F(Riet7Test, ReaderTakesTheWholeFirstLineAndTheRangeColumns) {
    const std::string bytes =
        "title                                DataFileName C:\\DATA\\\r\nline 2\r\nline 3\r\n"
        "line 4\r\n   5.000   0.020   5.1  junk\r\n 10 20,30\r\n     40\r\n  50  60\r\n";
    const auto pad = Read(mnuRiet7_Click, bytes);
    EXPECT_EQ(s.dataTitle, "title                                DataFileName C:\\DATA\\");
    EXPECT_EQ(s.startX, 5);
    EXPECT_EQ(s.stepX, 0.02);
    EXPECT_EQ(s.endX, 5.1);
    EXPECT_EQ(Ys(), (std::vector<double>{10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(s.hasXRange && s.hasY);
    EXPECT_FALSE(s.hasFullX || s.hasEsd);
    EXPECT_EQ(pad, (std::vector<std::string>{
                       kSeparatorLine, "Details ignored (such as monochromator, date, etc,...",
                       "6 datapoints to read.", "Done..."}));
}

TEST_F(Riet7Test, ReaderFailuresShowTheDescriptionAndLogTheEolLine) {
    struct Case {
        std::string bytes;
        bool noHeader;
        const char* box;
        std::vector<double> kept;
        int stoppedAt;  // the line where the reading stopped
    };
    const Case cases[] = {
        {"t\r\n2\r\n3\r\n4\r\n1 2 3\r\n",
         true,
         "If you ignore the header, read a Riet7 file as Ascii Y file",
         {},
         1},
        {"t\r\n2\r\n3\r\n4\r\n", false, "Input past end of file", {}, 4},
        {"t\r\n2\r\n3\r\n4\r\n   5.000   0.000   6.000\r\n1 2\r\n",
         false,
         "Division by zero",
         {},
         5},
        {"t\r\n2\r\n3\r\n4\r\n   5.000   1.000   9.000\r\n1 2\r\n",
         false,
         "Input past end of file",
         {1, 2},
         6},
    };
    for (const Case& c : cases) {
        w.ws.pattern.readerOptions.noHeader = c.noHeader;
        w.messages.answer(MsgAnswer::Ok);
        const auto pad = Read(mnuRiet7_Click, c.bytes);
        ASSERT_FALSE(w.messages.shown.empty());
        EXPECT_EQ(w.messages.shown.back().text, c.box) << c.bytes;
        EXPECT_FALSE(w.messages.shown.back().title.has_value());
        // The line blames stray line ends; the next one names the cause.
        EXPECT_EQ(pad.end()[-2], kEolLine) << c.bytes;
        EXPECT_EQ(pad.back(), "The cause: " + std::string(c.box) + " (reading stopped in line " +
                                  std::to_string(c.stoppedAt) + ")")
            << c.bytes;
        EXPECT_EQ(Ys(), c.kept) << c.bytes;
    }
    EXPECT_EQ(s.endX, 6);  // the two points kept
    w.ws.pattern.readerOptions.noHeader = true;
    w.messages.answer(MsgAnswer::Ok);
    Read(mnuRiet7_Click, cases[0].bytes);
    EXPECT_TRUE(NoFlags());
    EXPECT_EQ(s.dataTitle, "");
}

TEST_F(Riet7Test, TheD1A5LookAlikeGivesTheErrorLine) {
    w.messages.answer(MsgAnswer::Ok);
    const auto pad = ReadFile(mnuRiet7_Click, test::RealFile("riet7/D1A5.dat"));
    EXPECT_EQ(pad.end()[-2], kEolLine);
    EXPECT_EQ(pad.back(), "The cause: Division by zero (reading stopped in line 5)");
    EXPECT_EQ(w.messages.shown.back().text, "Division by zero");
    EXPECT_EQ(s.startX, -10);
    EXPECT_EQ(s.stepX, 0);
    EXPECT_FALSE(s.hasY);
}

TEST_F(Riet7Test, RoundTrips) {
    // xylib wants a scan of more than one point.
    ExpectRoundTrips(mnuSaveRiet_Click, mnuRiet7_Click,
                     "round trip" + std::string(27, ' ') + "DataFileName out.dat", "riet7", 2);
}

}  // namespace
}  // namespace orvel
