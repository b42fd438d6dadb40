/*
 * Tests the two WPPF/Profit writers and the one reader that serves both. Format 1 has ten whole
 * counts a line in 7 columns, format 2 eight counts with a decimal point in 8 columns; both start
 * with a title line and a line of numbers. The reader fills the store s from these two lines and
 * takes the number of points from the counts in the file, not from the range. It sets hasY and
 * leaves hasXRange off even when start, end and step have been read.
 */
#include "pattern/WppfFormats.h"

#include <gtest/gtest.h>

#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::FormatFixture;

using WppfTest = FormatFixture;

// Lines of n counts, perLine to a line, separated by blanks.
std::string CountLines(int n, int perLine, int first = 1) {
    // A last line that is not full gets no line break, so a caller that wants one adds it.
    // CountLines(13, 10) gives a line of ten with a break and then three counts without.
    std::string text;
    for (int i = 0; i < n; ++i)
        text += " " + std::to_string(first + i) + ((i + 1) % perLine == 0 ? "\r\n" : "");
    return text;
}

TEST_F(WppfTest, WritersHeaderAndCountLines) {
    struct Case {
        void (*writer)(Context&, PatternSession&);
        std::size_t countLines;
        const char* first;
        std::size_t width;
        const char* identification;
    };
    // 4001 counts make 400 lines of ten and one over, or 500 lines of eight and one over, hence
    // 401 and 501. The widths are 10 * 7 = 70 and 8 * 8 = 64.
    const Case cases[] = {
        {mnuSaveWppf1_Click, 401, "   1235      0   5000", 70, "WPPF/Profit file format 1."},
        {mnuSaveWppf2_Click, 501, "   1235.      0.   5000.", 64, "WPPF/Profit file format 2."},
    };
    for (const Case& c : cases) {
        std::vector<double> y(4001, 5000);
        y[0] = 1234.5;
        y[1] = 0;
        Scan(5, 0.02, y);
        s.dataTitle = std::string(70, 'T');
        const auto lines = CrLfLines(WriteBytes(c.writer));
        ASSERT_EQ(lines.size(), 2 + c.countLines) << c.identification;
        // A title of 70 characters is cut to 60.
        EXPECT_EQ(lines[0], std::string(60, 'T'));
        // The end of 85 is 5 + 4000 * 0.02. Both formats write the same header line, so it does
        // not tell a reader which of the two layouts follows.
        EXPECT_EQ(lines[1], "  0  0 1.54056 1.54439  0.5000  5.0000 85.0000  0.0200  5.0000");
        EXPECT_TRUE(lines[2].starts_with(c.first)) << lines[2];
        EXPECT_EQ(lines[2].size(), c.width);
        // The last line holds one count, so it is as wide as one field: 70 / 10 = 7 or 64 / 8 = 8.
        EXPECT_EQ(lines.back().size(), c.width / (c.width == 70 ? 10 : 8));
        EXPECT_FALSE(w.busy.busy());
        const std::vector<std::string> pad = {
            kSeparatorLine, c.identification, "The output file is " + w.ws.chosen.outputFileName,
            "Wppf file written; some of the fields are default - , wavelength...", NowText(w.ws)};
        EXPECT_EQ(CrLfLines(w.pad()), pad);
    }
}

TEST_F(WppfTest, ReaderTakesAFiveValueHeader) {
    // Cleared first so that the values checked below can come only from the header of the file.
    s.startX = s.endX = s.stepX = 0;
    // The header gives NFOR, a second number, start, end and step, here separated by commas. Its
    // range and the data agree: (10.3 - 10) / 0.02 + 1 = 16 counts on two lines of eight.
    const auto pad =
        Read(mnuWppf_Click, "Quartz\r\n1, 0, 10.0, 10.3, 0.02\r\n" + CountLines(16, 8));
    EXPECT_EQ(s.dataTitle, "Quartz");
    EXPECT_EQ(s.startX, 10);
    EXPECT_EQ(s.endX, 10.3);
    EXPECT_EQ(s.stepX, 0.02);
    EXPECT_EQ(s.nrPoints, 16);
    EXPECT_EQ(Ys(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(s.hasY);
    EXPECT_FALSE(s.hasXRange || s.hasFullX || s.hasEsd);
    const std::vector<std::string> want = {"Reading WPPF/Profit file.",
                                           "The inputfile is " + w.ws.chosen.inputFileName,
                                           "The number of lines in this file is 4",
                                           "0line(s) will be ignored.",
                                           "The title in this file is: Quartz",
                                           "The number of datapoints is 16",
                                           "Done...",
                                           NowText(w.ws)};
    EXPECT_EQ(pad, want);
}

TEST_F(WppfTest, IgnoredLinesComeBeforeTheTitle) {
    w.ws.pattern.readerOptions.ignoreLines = 3;
    Read(mnuWppf_Click, "a\r\nb\r\nc\r\nTitle\r\n0 0 5 6 1\r\n" + CountLines(20, 10));
    EXPECT_EQ(s.dataTitle, "Title");
    // The header's range of 5 to 6 in steps of 1 would mean two points; the twenty counts in the
    // file decide.
    EXPECT_EQ(s.nrPoints, 20);
    EXPECT_EQ(s.yData[20], 20);
}

TEST_F(WppfTest, ReaderHeaderFailures) {
    struct Case {
        const char* file;
        const char* cause;  // of an error
    };
    // The second file has three of the five header values and the last has no header line at all,
    // so both run out of input. 40000 is more than a 16-bit integer holds, which gives an
    // overflow.
    const Case cases[] = {
        // NFOR 2: counted for eight a line, refused, nothing read.
        {"t\r\n2 0 5 6 1\r\n 1 2 3 4 5 6 7 8\r\n", nullptr},
        {"t\r\n0 0 5\r\n", "Input past end of file (reading stopped in line 2)"},
        {"t\r\n40000 0 5 6 1\r\n 1 2\r\n", "Overflow (reading stopped in line 2)"},
        {"t\r\n", "Input past end of file (reading stopped in line 1)"},
    };
    for (const Case& c : cases) {
        const auto pad = Read(mnuWppf_Click, c.file);
        EXPECT_FALSE(s.hasY) << c.file;
        if (c.cause) {
            EXPECT_EQ(pad.end()[-2], "An error has occured.") << c.file;
            EXPECT_EQ(pad.back(), std::string("The cause: ") + c.cause) << c.file;
        } else {
            // The wrong NFOR is reported without an error cause, and the closing "Done..." still
            // follows. The number of points was set before the refusal, so hasY and not nrPoints
            // tells whether there are data.
            EXPECT_EQ(pad.end()[-3], "Error in WPPF/PROFIT header. Look at the NFOR descriptor.");
            EXPECT_EQ(s.nrPoints, 8);
            EXPECT_EQ(pad.end()[-2], "Done...");
        }
    }
}

// Two lines of ten have room for twenty counts but the file stops after thirteen. The error is
// reported, yet nrPoints is brought down to 13 and hasY is set, so the part that was read can be
// used.
TEST_F(WppfTest, AShortLastLineKeepsTheCountsRead) {
    const auto pad = Read(mnuWppf_Click, "t\r\n0 0 5 6 1\r\n" + CountLines(13, 10) + "\r\n");
    EXPECT_EQ(pad.end()[-2], "An error has occured.");
    EXPECT_EQ(pad.back(), "The cause: Input past end of file (reading stopped in line 4)");
    EXPECT_EQ(s.nrPoints, 13);
    EXPECT_EQ(s.yData[13], 13);
    EXPECT_TRUE(s.hasY);
}

// With no NFOR to go by, the first line is used to find the layout and must then still be read as
// data, which the check of yData[1] shows. The option stays set for the second read, where the
// lines hold ten counts.
TEST_F(WppfTest, WithoutHeaderTheFirstLineTellsTheLayout) {
    w.ws.pattern.readerOptions.noHeader = true;
    Read(mnuWppf_Click, " 1. 2. 3. 4. 5. 6. 7. 8.\r\n 9. 10. 11. 12. 13. 14. 15. 16.\r\n");
    EXPECT_EQ(s.nrPoints, 16);
    EXPECT_EQ(s.yData[1], 1);
    EXPECT_EQ(s.yData[16], 16);
    Read(mnuWppf_Click, CountLines(20, 10));
    EXPECT_EQ(s.nrPoints, 20);
    EXPECT_EQ(s.yData[20], 20);
    EXPECT_EQ(s.dataTitle, "");
}

TEST_F(WppfTest, WrittenFilesReadBack) {
    for (auto writer : {mnuSaveWppf1_Click, mnuSaveWppf2_Click}) {
        // The sizes cover a single count, one less than a line of eight, a full one, one more, a
        // last line that is short in both formats, and a number close to the 16-bit limit of
        // 32767.
        for (int n : {1, 7, 8, 9, 25, 32700}) {
            const std::vector<double> y = test::Counts(static_cast<std::size_t>(n));
            // An end beyond 100 fills its field and touches the start's.
            Scan(5, 0.025, y);
            s.dataTitle = "rt";
            WriteBytes(writer);
            const auto pad = ReadFile(mnuWppf_Click, dir.file("out.dat"));
            const std::string at = std::to_string(n) + " points";
            ASSERT_EQ(s.nrPoints, n) << at;
            EXPECT_EQ(s.dataTitle, "rt");
            EXPECT_EQ(s.startX, 5) << at;
            // The end passes through a header field with four decimals, hence the tolerance. The
            // start and the step of 0.025 fit into four decimals and come back exactly.
            EXPECT_NEAR(s.endX, 5 + (n - 1) * 0.025, 1e-4) << at;
            EXPECT_EQ(s.stepX, 0.025) << at;
            EXPECT_EQ(Ys(), y) << at;
            EXPECT_TRUE(s.hasY && !s.hasXRange) << at;
            // The writers' NFOR is 0 (ten a line), yet a last line of fewer counts, or lines of
            // eight, end the file normally: its counts run to its end.
            EXPECT_EQ(pad.end()[-2], "Done...") << at;
        }
    }
}

TEST_F(WppfTest, AHeaderLineOfTouchingFieldsIsReadByItsColumns) {
    // 2001 points from 5 in steps of 0.05 end at 105, and "105.0000" takes all 8 columns of its
    // field.
    Scan(5, 0.05, test::Counts(2001));
    WriteBytes(mnuSaveWppf1_Click);
    const auto lines = test::ReadBytes(dir.file("out.dat"));
    // Makes sure the file really has the two numbers touching. Split at blanks, "5.0000105.0000"
    // would be one piece and the values after it would move up by one place.
    EXPECT_NE(lines.find("  5.0000105.0000  0.0500"), std::string::npos);
    ReadFile(mnuWppf_Click, dir.file("out.dat"));
    EXPECT_EQ(s.startX, 5);
    EXPECT_EQ(s.endX, 105);
    EXPECT_EQ(s.stepX, 0.05);
    EXPECT_EQ(s.nrPoints, 2001);
}

}  // namespace
}  // namespace orvel
