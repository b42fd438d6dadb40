/*
 * Runs the plain-text readers and writers for Y, X-Y and X-Y-Z data on small texts and checks both
 * what lands in the pattern store and what is reported on the pad. A test hands bytes and a
 * command to the fixture, then looks at the shared store `s`, its flags and the pad's closing
 * lines, which tell a normal end (the time) from a failure (a cause). Stored arrays count from 1,
 * with a 0 in front. The free readers take values across line ends, while the line readers treat
 * each line as one record. The last test joins both halves by writing a file and reading it back.
 */
#include "pattern/FreeFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

using test::CrLfLines;

struct FreeFormatTest : test::FormatFixture {
    // Y values with their X (none: Y only), the rest of the store left as it stands.
    void StoreXY(const std::vector<double>& x, const std::vector<double>& y) {
        // The count comes from y alone, so x has to be empty or as long as y.
        s.nrPoints = static_cast<std::int32_t>(y.size());
        // Element 0 is a filler: y = {5, 1234.5} is stored as {0, 5, 1234.5} with nrPoints 2, and
        // point i is yData[i].
        s.xData = {0};
        s.xData.insert(s.xData.end(), x.begin(), x.end());
        s.yData = {0};
        s.yData.insert(s.yData.end(), y.begin(), y.end());
        s.hasFullX = !x.empty();
        s.hasY = true;
        // With no deviations on record the XYZ writer has to compute them, and with neither X nor
        // a range the XY writer has to ask for one.
        s.hasXRange = s.hasEsd = false;
    }
};

// ---- Free readers ------------------------------------------------------------------------------

TEST_F(FreeFormatTest, FreeXYReadsPairsAndLeavesStartAndStep) {
    // A value these data cannot give: finding it unchanged afterwards shows that this reader does
    // not set endX.
    s.endX = 77;
    const auto pad = Read(mnuXY_Click, "10.00 100\r\n10.02 110\r\n10.04 130\r\n");
    EXPECT_EQ(s.nrPoints, 3);
    EXPECT_EQ(s.xData, (std::vector<double>{0, 10, 10.02, 10.04}));
    EXPECT_EQ(s.yData, (std::vector<double>{0, 100, 110, 130}));
    EXPECT_EQ(s.startX, 10);
    // The step is the difference of the first two X values. In doubles 10.02 - 10.00 is not
    // exactly 0.02, so the expected value is written as the same subtraction.
    EXPECT_EQ(s.stepX, 10.02 - 10.00);
    EXPECT_EQ(s.endX, 77);
    EXPECT_TRUE(s.hasFullX && s.hasY);
    EXPECT_FALSE(s.hasXRange || s.hasEsd);
    const std::vector<std::string> want = {kSeparatorLine,
                                           "X, Y : ascii file.",
                                           "The filename is " + w.ws.chosen.inputFileName,
                                           "0 line(s) will be ignored.",
                                           "This file has 3 lines",
                                           "The number of points is 3",
                                           "There is no header for this file type...",
                                           "Done...",
                                           NowText(w.ws)};
    EXPECT_EQ(pad, want);
}

TEST_F(FreeFormatTest, FreeReadersReportTheirOwnTexts) {
    // Line ends, blanks and commas all separate values here, so "4,5" gives two points and the two
    // lines give five.
    auto pad = Read(mnuY_Click, "1 2 3\r\n4,5\r\n");
    EXPECT_EQ(s.nrPoints, 5);
    EXPECT_EQ(s.yData, (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(s.hasY);
    EXPECT_FALSE(s.hasFullX || s.hasEsd);
    std::vector<std::string> want = {kSeparatorLine,
                                     "Y data file, ascii",
                                     "The filename is " + w.ws.chosen.inputFileName,
                                     "0 line(s) will be ignored.",
                                     "The number of points is: 5",
                                     "There are no header for this file type...",
                                     "Done...",
                                     NowText(w.ws)};
    EXPECT_EQ(pad, want);

    // With noHeader set, the expected pad below has no line about a missing header.
    w.ws.pattern.readerOptions.noHeader = true;
    pad = Read(mnuXYZ_Click, "10 100 10\r\n10.5 400 20\r\n");
    EXPECT_EQ(s.nrPoints, 2);
    EXPECT_EQ(s.esdData, (std::vector<double>{0, 10, 20}));
    EXPECT_TRUE(s.hasFullX && s.hasY && s.hasEsd);
    want = {kSeparatorLine,
            "X, Y, Z : ascii file.",
            "The filename is " + w.ws.chosen.inputFileName,
            "0 line(s) will be ignored.",
            "The number of points is 2",
            "Done...",
            NowText(w.ws)};
    EXPECT_EQ(pad, want);
}

TEST_F(FreeFormatTest, BlanksAfterTheLastValueEndTheDataNormally) {
    // Blanks, tabs and empty lines after the second pair must not count as the beginning of a
    // third one, whether or not the file closes with a line end.
    for (const char* tail : {"\r\n\r\n", "   ", "\t\r\n  \n", ""}) {
        Read(mnuXY_Click, std::string("1 10\r\n2 20") + tail);
        EXPECT_EQ(s.nrPoints, 2) << '"' << tail << '"';
        // A normal end puts the time last, where a failure would put its cause.
        EXPECT_EQ(CrLfLines(w.pad()).back(), NowText(w.ws));
    }
}

TEST_F(FreeFormatTest, AnIncompleteOrUnreadableGroupFailsBeforeSizing) {
    struct Case {
        void (*reader)(Context&, PatternSession&);
        const char* bytes;
        const char* line;
        const char* cause;
    };
    // The first two texts break off inside a group: "3" has no Y and "2 20" has no Z. The third
    // holds a word where a number is due. Lines are counted from 1, and the XY message gives
    // counter 1 although it is the third pair that is incomplete.
    const Case cases[] = {
        {mnuXY_Click, "1 10\r\n2 20\r\n3\r\n", "An error has occured, counter in the loop was 1",
         "The cause: Input past end of file (reading stopped in line 3)"},
        {mnuXYZ_Click, "1 10 1\r\n2 20\r\n", "An error has occured.",
         "The cause: Input past end of file (reading stopped in line 2)"},
        {mnuY_Click, "1 2\r\n3 abc 4\r\n", "An error has occured.",
         "The cause: Type mismatch (reading stopped in line 2)"},
    };
    for (const Case& c : cases) {
        // Stands for an earlier pattern of 8 points. The size is still 9 after the failure, which
        // shows that the groups are checked before the arrays are sized anew.
        s.yData.assign(9, 7.0);
        s.nrPoints = 8;
        const auto pad = Read(c.reader, c.bytes);
        EXPECT_EQ(pad.end()[-2], c.line) << c.bytes;
        EXPECT_EQ(pad.back(), c.cause) << c.bytes;
        EXPECT_TRUE(NoFlags()) << c.bytes;
        EXPECT_EQ(s.yData.size(), 9u) << c.bytes;
    }
}

TEST_F(FreeFormatTest, FreeXYWithOnePairKeepsItButCannotFormAStep) {
    // The pair is stored and flagged before the step is formed. The step needs a second X, which
    // one pair does not supply, so the reading ends with a subscript error while point 1 and
    // startX stay.
    const auto pad = Read(mnuXY_Click, "10 100\r\n");
    EXPECT_EQ(s.nrPoints, 1);
    EXPECT_EQ(s.xData[1], 10);
    EXPECT_EQ(s.yData[1], 100);
    EXPECT_EQ(s.startX, 10);
    EXPECT_TRUE(s.hasFullX && s.hasY);
    EXPECT_EQ(pad.end()[-2], "An error has occured, counter in the loop was 2");
    EXPECT_EQ(pad.back(), "The cause: Subscript out of range");
}

TEST_F(FreeFormatTest, IgnoredLinesAreSkippedWholeInBothPasses) {
    w.ws.pattern.readerOptions.ignoreLines = 2;
    // The title has three comma-separated parts and the second line a lone number, so skipping by
    // values instead of by lines would go astray. The count of 2 checks the counting pass, and the
    // stored 5 and 9 check the storing pass.
    const auto pad = Read(mnuXYZ_Click, "title, with, commas\n1.1294\n5 81.96 10.952\n6 70 9\n");
    EXPECT_EQ(pad[3], "2 line(s) will be ignored.");
    EXPECT_EQ(s.nrPoints, 2);
    EXPECT_EQ(s.xData[1], 5);
    EXPECT_EQ(s.esdData[2], 9);
}

// ---- Line readers ------------------------------------------------------------------------------

TEST_F(FreeFormatTest, LineYTakesTheNumberPrefixOfEveryLine) {
    // Each line gives one point: the empty line counts as 0, "12,5" stops at the comma and gives
    // 12, and "12 34" gives 1234 because blanks inside a number are passed over.
    const auto pad = Read(mnuAscii1_Click, "100\r\n\r\n12,5\r\n12 34\r\n");
    EXPECT_EQ(s.nrPoints, 4);
    EXPECT_EQ(s.yData, (std::vector<double>{0, 100, 0, 12, 1234}));
    EXPECT_TRUE(s.hasY);
    const std::vector<std::string> want = {
        kSeparatorLine,
        w.ws.chosen.inputFileName + " open; data read as 1 record per line, ascii ",
        "This file has 4 lines.",
        "0 line(s) will be ignored.",
        "Maximum allowed data number is 4",
        "Done...",
        NowText(w.ws)};
    EXPECT_EQ(pad, want);
}

TEST_F(FreeFormatTest, LineXYAndXYZReadTheFirstValuesOfEachLineOnItsOwn) {
    // The lines hold three, two, three and one values, parted by blanks, a comma or a tab. A
    // missing value becomes 0 and is not taken from the next line, and text after the third value
    // is ignored.
    const std::string bytes = "10.00 100 10\r\n10.02,110\r\n10.04\t130  7 junk\r\n10.06\r\n";
    auto pad = Read(mnuAscii2_Click, bytes);
    EXPECT_EQ(s.nrPoints, 4);
    EXPECT_EQ(s.xData, (std::vector<double>{0, 10, 10.02, 10.04, 10.06}));
    EXPECT_EQ(s.yData, (std::vector<double>{0, 100, 110, 130, 0}));
    EXPECT_EQ(pad[4], "Maximum allowed points 4");
    EXPECT_EQ(pad.back(), NowText(w.ws));

    pad = Read(mnuAscii3_Click, bytes);
    EXPECT_EQ(s.nrPoints, 4);
    EXPECT_EQ(s.esdData, (std::vector<double>{0, 10, 0, 7, 0}));
    EXPECT_TRUE(s.hasFullX && s.hasY && s.hasEsd);
    const std::vector<std::string> want = {
        kSeparatorLine,
        w.ws.chosen.inputFileName + " open; data read as X, Y, Z values per line, ascii ",
        "This file has 4 lines.",
        "0 line(s) will be ignored.",
        "Maximum allowed data number is 4",
        "Done...",
        NowText(w.ws),
        kSeparatorLine};
    EXPECT_EQ(pad, want);
}

TEST_F(FreeFormatTest, LineXYZSkipsWholeLinesEvenWithCommas) {
    w.ws.pattern.readerOptions.ignoreLines = 1;
    Read(mnuAscii3_Click, "a, b, c, d\r\n5 80 9\r\n");
    EXPECT_EQ(s.nrPoints, 1);
    EXPECT_EQ(s.xData[1], 5);
    EXPECT_EQ(s.esdData[1], 9);
}

TEST_F(FreeFormatTest, LineReadersRefuseMoreIgnoredLinesThanTheFileHas) {
    // Two lines less five ignored gives a count of -3. The pad shows that number before sizing
    // fails with the subscript error, and no flag is set.
    w.ws.pattern.readerOptions.ignoreLines = 5;
    for (auto reader : {mnuAscii1_Click, mnuAscii2_Click, mnuAscii3_Click}) {
        const auto pad = Read(reader, "1 2 3\r\n4 5 6\r\n");
        EXPECT_TRUE(NoFlags());
        EXPECT_NE(w.pad().find("-3\r\n"), std::string::npos);
        EXPECT_TRUE(pad.end()[-2].starts_with("An error has occured (location: mnuAscii"))
            << pad.end()[-2];
        EXPECT_EQ(pad.back(), "The cause: Subscript out of range");
    }
}

TEST_F(FreeFormatTest, ALineThatIsNotANumberStopsWithThePointsBeforeIt) {
    // Unlike the free readers, which keep nothing of an unreadable file, this one keeps the two
    // points before the bad line and flags them. The good line after it is not read.
    const auto pad = Read(mnuAscii2_Click, "1 10\r\n2 20\r\nend of data\r\n4 40\r\n");
    EXPECT_EQ(pad.end()[-2], "An error has occured (location: mnuAscii2).");
    EXPECT_EQ(pad.back(), "The cause: Type mismatch (reading stopped in line 3)");
    EXPECT_EQ(s.nrPoints, 2);
    EXPECT_EQ(s.yData[2], 20);
    EXPECT_TRUE(s.hasFullX && s.hasY);
}

// ---- Writers -----------------------------------------------------------------------------------

TEST_F(FreeFormatTest, YWriterLinesAndTitle) {
    // The second value has six decimals and shows the upper limit of the mask: at least three
    // decimals and at most five, right-aligned in 13 characters.
    StoreXY({}, {5, 1234.567891, -0.5});
    // Longer than the 30 characters the header line keeps, so it is cut after "on th".
    s.dataTitle = "Quartz sample 3 measured on the new diffractometer";
    const auto lines = CrLfLines(WriteBytes(mnuSaveY_Click));
    const std::vector<std::string> want = {
        "Quartz sample 3 measured on th modified by Orvel v3.beta " + NowText(w.ws),
        "        5.000", "   1234.56789", "       -0.500"};
    EXPECT_EQ(lines, want);
    const std::vector<std::string> pad = {
        kSeparatorLine, "Y datafile", "The filename is " + w.ws.chosen.outputFileName,
        "Y ascii file written; one record per line...", NowText(w.ws)};
    EXPECT_EQ(CrLfLines(w.pad()), pad);
}

TEST_F(FreeFormatTest, XYAndXYZWriterLines) {
    // X takes 13 characters and Y 16 after the comma. 0.1234567 is rounded to 0.12346, and 1234.5
    // is filled up to 1234.500.
    StoreXY({10.02, 1234.56789}, {1234.5, 0.1234567});
    s.dataTitle = "t";
    auto lines = CrLfLines(WriteBytes(mnuSaveXY_Click));
    EXPECT_EQ(lines[0], "t modified by Orvel v3.beta  -  " + NowText(w.ws));
    EXPECT_EQ(lines[1], "       10.020,        1234.500");
    EXPECT_EQ(lines[2], "   1234.56789,         0.12346");
    EXPECT_EQ(CrLfLines(w.pad()).end()[-2], "X, Y ascii file written; one record per line...");

    lines = CrLfLines(WriteBytes(mnuSaveXYZ_Click));  // deviations computed by the check: sqrt(y)
    EXPECT_EQ(lines[0], "t modified by Orvel v3.beta " + NowText(w.ws));
    // In this format X needs only two decimals (10.02, not 10.020), and the deviation is written
    // with three: the root of 1234.5 becomes 35.135.
    EXPECT_EQ(lines[1], "        10.02,        1234.500,        35.135");
    EXPECT_EQ(lines[2], "   1234.56789,         0.12346,         0.351");
    EXPECT_EQ(CrLfLines(w.pad()).end()[-2], "X ,Y ,Z ascii file; one record per line, done...");
}

TEST_F(FreeFormatTest, XYWriterAsksForARangeWhenTheStoreHasNoX) {
    StoreXY({}, {1, 2, 3});
    // The answers are queued beforehand because the writer asks during the call: first the
    // message, then the start, then the step.
    w.messages.answer(MsgAnswer::Ok);
    w.input.answer("0");
    w.input.answer("0.02");
    const auto lines = CrLfLines(WriteBytes(mnuSaveXY_Click));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "        0.040,           3.000");
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "0");
    EXPECT_EQ(w.input.asked[1].defaultAnswer, "0.02");
}

// ---- Round trips -------------------------------------------------------------------------------

// The value a writer's mask keeps: 3 (X with deviation: 2) to 5 decimals.
double Kept(double v) {
    // For example 5.0123456 becomes 501234.56, is rounded to 501235 and gives 5.01235. Zeros that
    // the mask adds do not change the value.
    return std::round(v * 1e5) / 1e5;
}

TEST_F(FreeFormatTest, WrittenFilesReadBackToTheWritersPrecision) {
    struct Pair {
        const char* name;
        void (*writer)(Context&, PatternSession&);
        void (*reader)(Context&, PatternSession&);
        // How many columns the format carries: Y is compared in any case, X from 2 on, the
        // deviation only at 3.
        int values;
    };
    const Pair pairs[] = {
        {"Y / free Y", mnuSaveY_Click, mnuY_Click, 1},
        {"Y / Line Y", mnuSaveY_Click, mnuAscii1_Click, 1},
        {"XY / free XY", mnuSaveXY_Click, mnuXY_Click, 2},
        {"XY / Line XY", mnuSaveXY_Click, mnuAscii2_Click, 2},
        {"XYZ / free XYZ", mnuSaveXYZ_Click, mnuXYZ_Click, 3},
        {"XYZ / Line XYZ", mnuSaveXYZ_Click, mnuAscii3_Click, 3},
    };
    for (int n : {1, 2, 7, 8, 9, 32700}) {
        std::vector<double> x, y, z;
        for (int i = 1; i <= n; ++i) {
            x.push_back(5 + 0.0123456 * i);
            y.push_back(i % 3 == 0 ? -0.123456 : 1000.0 / i + i * 3.3);
            // These values have at most three decimals and so survive the deviation's
            // three-decimal mask.
            z.push_back(0.5 + i % 17 * 0.123);
        }
        for (const Pair& p : pairs) {
            // Filled again for each pair, since the reader before it left its rounded values in
            // the store. The deviations follow afterwards because StoreXY clears their flag.
            StoreXY(x, y);
            s.esdData = {0};
            s.esdData.insert(s.esdData.end(), z.begin(), z.end());
            s.hasEsd = true;
            const std::string path = dir.file("rt.txt");
            w.files.choose(path);
            p.writer(w.ws, w.ws.pattern);
            // The written file begins with a title line, which the reader has to skip.
            w.ws.pattern.readerOptions.ignoreLines = 1;
            // Emptied so that the search for an error below sees the reader's text only.
            w.ws.pad.replace("");
            w.files.choose(path);
            p.reader(w.ws, w.ws.pattern);
            const std::string at = std::string(p.name) + ", " + std::to_string(n) + " points";
            // Stops the test on a wrong count, as the loop below indexes the arrays up to n.
            ASSERT_EQ(s.nrPoints, n) << at;
            // A single pair cannot give the free XY reader its step.
            const bool stepError = p.reader == mnuXY_Click && n == 1;
            EXPECT_EQ(w.pad().find("An error has occured") != std::string::npos, stepError) << at;
            for (int i = 1; i <= n; ++i) {
                ASSERT_NEAR(s.yData[i], Kept(y[i - 1]), 1e-9) << at << ", point " << i;
                if (p.values >= 2) {
                    ASSERT_NEAR(s.xData[i], Kept(x[i - 1]), 1e-9) << at;
                }
                if (p.values == 3) {
                    ASSERT_NEAR(s.esdData[i], std::round(z[i - 1] * 1e3) / 1e3, 1e-9) << at;
                }
            }
            w.ws.pattern.readerOptions.ignoreLines = 0;
        }
    }
}

}  // namespace
}  // namespace orvel
