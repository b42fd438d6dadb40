/*
 * Runs the DBWS and LHPM commands under scripted dialogs and compares the store, the written bytes
 * and the report pad with fixed values. The header's range gives the point count, (end - start) /
 * step + 1, and the values follow in 8-column fields, eight a line for DBWS and ten for LHPM.
 * Points count from 1 in the store, so element 0 of yData is not a point. A short last line ends
 * either reader with its error text although the points are kept, so tests of partial lines check
 * both. Round trips, real files and xylib then confirm the hand-built cases.
 */
#include "pattern/DbwsFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::RealFile;

// Lines of 8-column integer fields, perLine a line: values 1..n are 100 + i.
std::string FieldLinesOf(int n, int perLine) {
    std::string text;
    char field[32];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(field, sizeof field, "%8d", 100 + i);
        text += field;
        // The last line is closed where the values stop and is not padded: 3501 values at 8 a line
        // give 437 full lines and one of 5, which makes the partial last line the readers' error
        // tests need.
        if (i % perLine == 0 || i == n) text += "\r\n";
    }
    return text;
}

// The line break inside the text makes two lines on the pad, so a comparison of the whole pad has
// to split it.
const std::string kErrorDbws =
    "An error has occured (EOF related ?)...\r\nThis error is trapped, you get this message if "
    "you have an incomplete line at the end of file (i.e. the nr. data is not a multiple of 8)";
const std::string kErrorLhpm =
    "An error has occured...\r\nThis error is trapped, you get this message if you have an "
    "incomplete line at the end of file (i.e. the nr. data is not a multiple of 10)";

struct DbwsTest : test::FormatFixture {};

// ---- DBWS reader -------------------------------------------------------------------------------

TEST_F(DbwsTest, ReadsTheHeaderAndEndsWithTheErrorTextOnAPartialLastLine) {
    // The range fills columns 1 to 24 and the title is taken from column 26, so three of the four
    // blanks before the word come back, after the reader's own prefix.
    const std::string header = "  10.000   0.020  80.000    quartz\r\n";
    // (80 - 10) / 0.02 + 1 = 3501 points. The last data line holds 5 of them, and its sixth field
    // would be point 3502, past the end of the data; that ends the reading before the junk line.
    const auto pad = Read(mnuDbws_Click, header + FieldLinesOf(3501, 8) + "junk after\r\n");
    EXPECT_EQ(s.startX, 10);
    EXPECT_EQ(s.stepX, 0.02);
    EXPECT_EQ(s.endX, 80);
    EXPECT_EQ(s.nrPoints, 3501);
    EXPECT_EQ(s.dataTitle, "Orvel v3.beta   quartz");
    EXPECT_EQ(s.yData[1], 101);
    EXPECT_EQ(s.yData[3501], 3601);
    EXPECT_TRUE(s.hasXRange && s.hasY);
    EXPECT_FALSE(s.hasFullX || s.hasEsd);
    const std::string path = w.ws.chosen.inputFileName;
    const std::vector<std::string> want = {kSeparatorLine,
                                           path + " open; this file is supposed to be a DBWS file",
                                           "This file has 440 lines.",
                                           "0 line(s) will be ignored.",
                                           "Maximum allowed data sets : 3520",
                                           "Domain in header ; start, step, end :10, 0.02, 80",
                                           "The number of points is 3501",
                                           "An error has occured (EOF related ?)...",
                                           kErrorDbws.substr(kErrorDbws.find("\r\n") + 2),
                                           "The cause: Subscript out of range (reading stopped in "
                                           "line 439)"};
    EXPECT_EQ(pad, want);
    EXPECT_FALSE(w.busy.busy());
    // The final state alone can't tell a cursor that was set and reset from one never touched; the
    // number of changes can.
    EXPECT_GT(w.busy.changes, 0);
}

TEST_F(DbwsTest, WholeLinesEndWithDoneAndLeaveLaterLinesUnread) {
    // The ends are chosen to fill whole lines: 0.46 / 0.02 + 1 = 24 points on three lines, 0.3 /
    // 0.02 + 1 = 16 on two. The text line after them would spoil the result if it were read as
    // data.
    for (const auto& [end, n] : {std::pair{"  10.460", 24}, {"  10.300", 16}}) {
        Read(mnuDbws_Click, std::string("  10.000   0.020") + end + "\r\n" + FieldLinesOf(n, 8) +
                                "not a data line\r\n");
        EXPECT_EQ(s.nrPoints, n);
        EXPECT_EQ(s.yData[static_cast<std::size_t>(n)], 100 + n);
        EXPECT_TRUE(EndsWith(DoneWithSeparator())) << n;
    }
}

TEST_F(DbwsTest, TitlesOfShortHeadersAndOfNoHeader) {
    // This header stops at column 25, just before the title begins, so the title is the prefix
    // alone.
    Read(mnuDbws_Click, "  10.000   0.020  10.140 \r\n" + FieldLinesOf(8, 8));
    EXPECT_EQ(s.dataTitle, "Orvel v3.beta");
    EXPECT_EQ(s.nrPoints, 8);

    w.ws.pattern.readerOptions.noHeader = true;
    // Ignored lines do not count towards the limit: ten data lines remain of twelve, and 10 * 8 =
    // 80. Without a range that limit becomes the point count.
    w.ws.pattern.readerOptions.ignoreLines = 2;
    const auto pad = Read(mnuDbws_Click, "skip 1\r\nskip 2\r\n" + FieldLinesOf(80, 8));
    EXPECT_EQ(s.dataTitle, "Orvel v3.beta");
    EXPECT_FALSE(s.hasXRange);
    EXPECT_EQ(s.nrPoints, 80);
    EXPECT_EQ(s.yData[80], 180);
    EXPECT_EQ(pad[4], "Maximum allowed data sets : 80");
    EXPECT_EQ(pad[5],
              "The X range is not defined; the number of points is set to maximum possible for "
              "this file.");
    EXPECT_TRUE(EndsWith(DoneWithSeparator()));
}

TEST_F(DbwsTest, FieldsPastTheEndOfALineAreZeroButNeverTrailingData) {
    // A short line in the middle gives zeros; a short last line ends the data where the file's
    // values end.
    Read(mnuDbws_Click, "  10.000   0.020  10.300\r\n       1       2\r\n" +
                            std::string("       3       4       5       6       7       8"
                                        "       9      10\r\n"));
    // The header asks for 16 points and the first line holds two, so points 3 to 8 are 0. The next
    // line starts at point 9 whatever came before, which is why point 9 is 3.
    EXPECT_EQ(s.nrPoints, 16);
    EXPECT_EQ(s.yData[3], 0);
    EXPECT_EQ(s.yData[9], 3);
    EXPECT_TRUE(EndsWith(DoneWithSeparator()));

    w.ws.pattern.readerOptions.noHeader = true;
    // Without a header two lines could hold 16 points, but the count is cut to the 11 values
    // present instead of adding five zeros.
    Read(mnuDbws_Click, FieldLinesOf(8, 8) + "     201     202     203\r\n");
    EXPECT_EQ(s.nrPoints, 11);
    EXPECT_EQ(s.yData[11], 203);
    EXPECT_TRUE(EndsWithError(kErrorDbws));
}

TEST_F(DbwsTest, HeaderFailuresKeepThePreviousPointsAndFlagTheRange) {
    struct Case {
        const char* name;
        std::string bytes;
        double start, step, end;
    };
    // The second and third numbers of a range decide the failure: step 0 gives no count, 80 down
    // to 10 gives -3499, and 5000 / 0.0001 + 1 = 50000001 is far above the 16 that two lines can
    // hold. The empty file sets no range, so the 7s given below remain.
    const Case cases[] = {
        {"step 0", "  10.000   0.000  80.000\r\n" + FieldLinesOf(8, 8), 10, 0, 80},
        {"empty file", "", 7, 7, 7},
        {"negative count", "  80.000   0.020  10.000\r\n" + FieldLinesOf(8, 8), 80, 0.02, 10},
        {"more points than the file holds", "   0.000  0.0001 5000.00\r\n" + FieldLinesOf(8, 8), 0,
         0.0001, 5000},
    };
    for (const Case& c : cases) {
        // Recognisable old contents: three points and a range of 7s show afterwards what the
        // reader replaced and what it left.
        s.yData.assign(4, 9.0);
        s.nrPoints = 3;
        s.startX = s.stepX = s.endX = 7;
        Read(mnuDbws_Click, c.bytes);
        EXPECT_TRUE(EndsWithError(kErrorDbws)) << c.name;
        // The range is flagged even when the header gave none, while hasY is cleared. The old
        // points are still in the store, so hasY is what tells whether they count.
        EXPECT_TRUE(s.hasXRange) << c.name;
        EXPECT_FALSE(s.hasY) << c.name;
        EXPECT_EQ(s.nrPoints, 3) << c.name;
        EXPECT_EQ(s.yData.size(), 4u) << c.name;
        EXPECT_EQ(s.startX, c.start) << c.name;
        EXPECT_EQ(s.stepX, c.step) << c.name;
        EXPECT_EQ(s.endX, c.end) << c.name;
    }
}

TEST_F(DbwsTest, AFileEndingEarlyKeepsThePointsItHolds) {
    // The header promises 24 points, which three lines times 8 just allows, but only 16 follow.
    // The end is worked out again from the points kept: 10 + 15 * 0.02 = 10.3.
    Read(mnuDbws_Click, "  10.000   0.020  10.460\r\n" + FieldLinesOf(16, 8));
    EXPECT_EQ(s.nrPoints, 16);
    EXPECT_EQ(s.yData[16], 116);
    EXPECT_DOUBLE_EQ(s.endX, 10.3);
    EXPECT_TRUE(s.hasY);
    EXPECT_TRUE(EndsWithError(kErrorDbws));
}

TEST_F(DbwsTest, CancelLeavesThePatternInMemory) {
    Store({1, 2, 3}, 10, 0.02, "kept");
    // The cancelled dialog comes before anything is cleared or reported, so the store and the pad
    // both stay as they were.
    w.files.cancel();
    mnuDbws_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(s.dataTitle, "kept");
    EXPECT_TRUE(s.hasY && s.hasXRange);
    EXPECT_EQ(w.pad(), "");
}

// ---- DBWS writer -------------------------------------------------------------------------------

TEST_F(DbwsTest, WriterLinesAndTexts) {
    // The values cover a half, a negative, one that rounds to 0 and one of seven digits; thirteen
    // of them leave a second line of five.
    std::vector<double> y = {120, 135.5, 1234.6, -3.2, 0.4, 1e6, 7, 8, 9, 10, 11, 12, 13};
    Store(y, 10, 0.02, "Quartz from the sample drawer number 12");
    // This end does not fit 13 points at step 0.02. It shows that the writer prints the stored end
    // and does not compute it from the count.
    s.endX = 109.98;
    const auto lines = CrLfLines(WriteBytes(mnuSaveDbws_Click));
    // The title is cut to 30 characters, and the blank after "drawer" is the thirtieth, so the
    // line ends in a space.
    const std::vector<std::string> want = {
        "  10.000   0.020 109.980    Quartz from the sample drawer ",
        "   120.    136.   1235.     -3.      0. 1000000.      7.      8. ",
        "     9.     10.     11.     12.     13. "};
    EXPECT_EQ(lines, want);
    const std::vector<std::string> pad = {
        kSeparatorLine, "Output in DBWS format.", "The file is " + w.ws.chosen.outputFileName,
        "DBWS file written, it seems to be ok...Check and adjust the output data to your needs.",
        NowText(w.ws)};
    EXPECT_EQ(Pad(), pad);
}

TEST_F(DbwsTest, WriterLineCountsAndWideHeaderFields) {
    // A full last line is not followed by an empty one: 16 points make the header and two lines, 8
    // points the header and one, the same as 5 points.
    for (const auto& [n, lineCount] : {std::pair{16, 3u}, {5, 2u}, {8, 2u}}) {
        Store(std::vector<double>(static_cast<std::size_t>(n), 1.0), 10, 0.02, "t");
        EXPECT_EQ(CrLfLines(WriteBytes(mnuSaveDbws_Click)).size(), lineCount) << n;
    }
    // A header field wider than 8 shifts the title to the next print zone.
    Store({1}, 100.12345, 0.0125, "wide");
    // The fields take 9 + 8 + 8 = 25 columns, so the title can still start in column 29, where it
    // stands after fields of normal width.
    s.endX = 1000.5;
    EXPECT_EQ(CrLfLines(WriteBytes(mnuSaveDbws_Click))[0], "100.12345  0.01251000.500   wide");
    Store({1}, 10000.12345, 0.0125, "wider");
    // Now the fields take 11 + 8 + 9 = 28 columns. The zone is used up to its last column, and the
    // title moves on by 14 to column 43.
    s.endX = 10000.5;
    EXPECT_EQ(CrLfLines(WriteBytes(mnuSaveDbws_Click))[0],
              "10000.12345  0.012510000.500              wider");
}

TEST_F(DbwsTest, WriterAsksForAMissingRangeAndStopsOnCancel) {
    Store({1, 2, 3}, 0, 0);
    s.hasXRange = false;
    // Cancelling the question about the range ends the command before a file name is asked for.
    w.messages.answer(MsgAnswer::Cancel);
    w.files.choose(dir.file("never.dat"));  // the dialog is not reached
    mnuSaveDbws_Click(w.ws, w.ws.pattern);
    w.files.answers.clear();
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.dat")));
    EXPECT_EQ(Pad().back(), "I don't have the X data range.");
}

TEST_F(DbwsTest, TheDataFileWriterWritesTheLayoutAlone) {
    Store({120, 135.5}, 10, 0.02, "Quartz");
    s.endX = 109.98;
    {
        TextWriter out = TextWriter::open(dir.file("dump.dat"));
        WriteDbwsDataFile(out, s);
        out.close();
    }
    EXPECT_EQ(test::ReadBytes(dir.file("dump.dat")),
              "  10.000   0.020 109.980    Quartz\r\n   120.    136. \r\n");
    // The layout function reports nothing; the texts on the pad come from the menu command.
    EXPECT_EQ(w.pad(), "");
}

// ---- LHPM --------------------------------------------------------------------------------------

TEST_F(DbwsTest, LhpmReadsTenFieldsALine) {
    // The ninth value and the eight-digit tenth touch. Only a reader that cuts by columns gets 9
    // and 12345678; one that splits at blanks would get a single number.
    const std::string fields =
        "       1       2       3       4       5       6       7       8"
        "       912345678\r\n";
    const auto pad = Read(mnuOpenLHPM_Click, "  10.000   0.020  10.180\r\n" + fields);
    EXPECT_EQ(s.nrPoints, 10);
    EXPECT_EQ(s.yData, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12345678}));
    EXPECT_EQ(s.dataTitle, " no title ");
    const std::string path = w.ws.chosen.inputFileName;
    const std::vector<std::string> want = {
        kSeparatorLine,
        path +
            " open; this file is supposed to be a LHPM file, ten values on each line are to be "
            "read.",
        "This file has 2 lines.",
        "0 line(s) will be ignored.",
        "Maximum allowed data number is 20",
        "Domain in header ; start, step, end :10, 0.02, 10.18",
        "The number of points is 10",
        "Done...",
        NowText(w.ws)};
    EXPECT_EQ(pad, want);
    EXPECT_FALSE(w.busy.busy());
}

TEST_F(DbwsTest, LhpmHeaderTitleAndPartialLastLine) {
    // 3501 points at ten a line leave one value on the last line, which is enough to end in the
    // error text.
    Read(mnuOpenLHPM_Click, "  10.000   0.020    80.0    quartz\r\n" + FieldLinesOf(3501, 10));
    EXPECT_EQ(s.nrPoints, 3501);
    EXPECT_EQ(s.endX, 80);
    EXPECT_EQ(s.dataTitle, "   quartz");
    EXPECT_EQ(s.yData[3501], 3601);
    EXPECT_TRUE(EndsWithError(kErrorLhpm));

    // 0.38 / 0.02 + 1 = 20 points fill two lines exactly, so this reading ends with Done. The time
    // is the last line of the pad, hence the index -2.
    Read(mnuOpenLHPM_Click, "  10.000   0.020  10.380\r\n" + FieldLinesOf(20, 10));
    EXPECT_EQ(s.nrPoints, 20);
    EXPECT_EQ(Pad().end()[-2], "Done...");
}

TEST_F(DbwsTest, LhpmBlocksEmptyFilesAndTrailingBlankLines) {
    s.nrPoints = 5;
    // An empty file is no error here, unlike in the DBWS reader: it ends with Done and the old
    // point count stays.
    auto pad = Read(mnuOpenLHPM_Click, "");
    EXPECT_EQ(pad.end()[-2], "Done...");
    EXPECT_FALSE(s.hasY);
    EXPECT_EQ(s.nrPoints, 5);

    const std::string first = "  10.000   0.020  10.380\r\n" + FieldLinesOf(20, 10);
    const std::string second = "   5.000   0.050   5.450   second\r\n" + FieldLinesOf(10, 10);
    // A header may follow the data of a block. Both blocks are read and reported, but the later
    // one replaces the earlier in the store, so its 10 points, start and title remain.
    pad = Read(mnuOpenLHPM_Click, first + second);
    EXPECT_EQ(s.nrPoints, 10);
    EXPECT_EQ(s.startX, 5);
    EXPECT_EQ(s.dataTitle, "  second");
    EXPECT_EQ(std::count(pad.begin(), pad.end(), "The number of points is 20"), 1);
    EXPECT_EQ(pad.end()[-2], "Done...");

    // Lines of blanks or tabs after the data must not be taken for the header of another block,
    // which would replace the 20 points.
    pad = Read(mnuOpenLHPM_Click, first + "\r\n   \r\n\t\r\n");
    EXPECT_EQ(s.nrPoints, 20);
    EXPECT_EQ(s.startX, 10);
    EXPECT_EQ(s.dataTitle, " no title ");
    EXPECT_EQ(pad.end()[-2], "Done...");
}

TEST_F(DbwsTest, LhpmWriterLines) {
    // The values end in .6 so that rounding shows: they are written as 1, 1001, 2001, where
    // cutting the decimals would give 0, 1000, 2000.
    std::vector<double> y(13);
    for (int i = 0; i < 13; ++i)
        y[static_cast<std::size_t>(i)] = 1000 * i + 0.6;
    // Nine digits do not fit the 8-column field. The value is written in full and touches its
    // neighbour.
    y[12] = 123456789;
    Store(y, 10, 0.02, "quartz");
    s.endX = 80;
    const auto lines = CrLfLines(WriteBytes(mnuSaveLHPM_Click));
    const std::vector<std::string> want = {
        "  10.000   0.020    80.0    quartz",
        "       1    1001    2001    3001    4001    5001    6001    7001    8001    9001",
        "   10001   11001123456789"};
    EXPECT_EQ(lines, want);
    EXPECT_EQ(Pad()[3],
              "LHPM file saved, it seems to be ok...Check and adjust the output data to your "
              "needs.");
    EXPECT_FALSE(w.busy.busy());
    EXPECT_GT(w.busy.changes, 0);

    Store(std::vector<double>(20, 5.0), 10, 0.02);
    EXPECT_EQ(CrLfLines(WriteBytes(mnuSaveLHPM_Click)).size(), 3u);
}

TEST_F(DbwsTest, WritersReportAFileThatCannotBeCreated) {
    for (Command writer : {mnuSaveDbws_Click, mnuSaveLHPM_Click}) {
        Store({1, 2, 3}, 10, 0.02);
        // The folder does not exist, so creating the file fails after the command has begun; the
        // busy state must be reset on this path too.
        Write(writer, "no such folder/out.dat");
        EXPECT_EQ(Pad().end()[-2], "An error has occured.");
        EXPECT_EQ(Pad().back(), "Path not found: nothing was written to " +
                                    dir.file("no such folder/out.dat") + ".");
        EXPECT_FALSE(w.busy.busy());
    }
}

// ---- Round trips -------------------------------------------------------------------------------

TEST_F(DbwsTest, WrittenFilesReadBackAsWholeNumbers) {
    struct Pair {
        const char* name;
        Command writer, reader;
    };
    const Pair pairs[] = {{"DBWS", mnuSaveDbws_Click, mnuDbws_Click},
                          {"LHPM", mnuSaveLHPM_Click, mnuOpenLHPM_Click}};
    // The counts lie around a full DBWS line, and 25 leaves a partial line in both formats. 32700
    // is whole in tens but leaves four values in eights.
    for (int n : {1, 7, 8, 9, 25, 32700}) {
        // Every seventh value is -12.5, which std::round takes away from zero to -13. A writer
        // that rounded halves to even would give -12 and fail.
        std::vector<double> y;
        for (int i = 1; i <= n; ++i)
            y.push_back(i % 7 == 0 ? -12.5 : 1000.0 / i + i * 3.3);
        for (const Pair& p : pairs) {
            Store(y, 10, 0.02, "A title longer than thirty characters, cut");
            Write(p.writer, "rt.dat");
            ReadFile(p.reader, dir.file("rt.dat"));
            const std::string at = std::string(p.name) + ", " + std::to_string(n) + " points";
            ASSERT_EQ(s.nrPoints, n) << at;
            EXPECT_EQ(s.startX, 10) << at;
            EXPECT_EQ(s.stepX, 0.02) << at;
            EXPECT_NEAR(s.endX, 10 + (n - 1) * 0.02, 1e-9) << at;
            // Both writers cut the title to 30 characters and both readers return it with three
            // leading blanks; the prefix is added by the DBWS reader alone.
            const std::string title =
                std::string(p.reader == mnuDbws_Click ? "Orvel v3.beta" : "") +
                "   A title longer than thirty cha";
            EXPECT_EQ(s.dataTitle, title) << at;
            for (int i = 1; i <= n; ++i)
                ASSERT_EQ(s.yData[static_cast<std::size_t>(i)], std::round(y[i - 1])) << at << i;
        }
    }
}

// ---- Real files and xylib
// ------------------------------------------------------------------------

TEST_F(DbwsTest, RealLhpmFilesReadAsTheyHoldThem) {
    struct Case {
        const char* file;
        int n;
        double start, step, end, first, last;
    };
    // The counts follow from the ranges: (167.75 - 3) / 0.05 + 1 = 3296 and (84.99 - 8.01) / 0.01
    // + 1 = 7699. Their last lines hold six and nine values.
    const Case cases[] = {{"lhpm/Al2O3.dat", 3296, 3, 0.05, 167.75, 265, 270},
                          {"lhpm/cime.dat", 7699, 8.01, 0.01, 84.99, 2707, 939}};
    for (const Case& c : cases) {
        ReadFile(mnuOpenLHPM_Click, RealFile(c.file));
        ASSERT_EQ(s.nrPoints, c.n) << c.file;
        EXPECT_EQ(s.startX, c.start) << c.file;
        EXPECT_EQ(s.stepX, c.step) << c.file;
        EXPECT_DOUBLE_EQ(s.endX, c.end) << c.file;
        EXPECT_EQ(s.yData[1], c.first) << c.file;
        EXPECT_EQ(s.yData[static_cast<std::size_t>(c.n)], c.last) << c.file;
        EXPECT_EQ(s.dataTitle, " no title ") << c.file;
        // Neither count is a multiple of ten: the last line ends in the error text.
        EXPECT_TRUE(EndsWithError(kErrorLhpm)) << c.file;
#ifdef ORVEL_HAVE_XYLIB
        for (const char* format : {"dbws", "riet7"}) {
            if (std::string(c.file) == "lhpm/Al2O3.dat" && std::string(format) == "riet7")
                continue;  // xylib's riet7 refuses this header
            const test::XylibPoints points = test::LoadWithXylib(RealFile(c.file), format);
            // xylib's dbws reader keeps Al2O3's four padding fields as points.
            ASSERT_GE(points.y.size(), static_cast<std::size_t>(c.n)) << c.file << format;
            // Only the points the header declares are compared, since xylib may return more. Its
            // vectors count from 0, the store from 1.
            for (int i = 1; i <= c.n; ++i) {
                ASSERT_EQ(s.yData[static_cast<std::size_t>(i)], points.y[i - 1])
                    << c.file << " " << format << " point " << i;
                ASSERT_NEAR(s.startX + (i - 1) * s.stepX, points.x[i - 1], 1e-6);
            }
        }
#endif
    }
}

TEST_F(DbwsTest, TheTenColumnLookAlikeEndsInTheErrorText) {
    s.nrPoints = 2;
    s.yData = {0, 1, 2};
    // The header of this file gives step 0, so no count can be formed. The reading fails like the
    // step 0 case above and the two old points stay.
    ReadFile(mnuDbws_Click, RealFile("dbws/hmt.dat"));
    EXPECT_TRUE(EndsWithError(kErrorDbws));
    EXPECT_EQ(s.startX, 5);
    EXPECT_EQ(s.stepX, 0);  // "00     ." reads 0
    EXPECT_EQ(s.endX, 20016);
    EXPECT_FALSE(s.hasY);
    EXPECT_EQ(s.nrPoints, 2);
}

#ifdef ORVEL_HAVE_XYLIB
TEST_F(DbwsTest, XylibReadsAWrittenDbwsFileWithTheSamePoints) {
    std::vector<double> y;
    for (int i = 1; i <= 1001; ++i)
        y.push_back(std::fmod(i * 37.0, 5000.0) + 0.25);
    // 1001 points leave one value on the last line. The file must still give xylib exactly that
    // many points, with no padding read as data.
    Store(y, 10, 0.02, "xylib check");
    Write(mnuSaveDbws_Click, "x.dat");
    const test::XylibPoints points = test::LoadWithXylib(dir.file("x.dat"), "dbws");
    // Both sides read the same written file, so the values compare exactly although the .25 was
    // lost in writing.
    ReadFile(mnuDbws_Click, dir.file("x.dat"));
    ASSERT_EQ(points.y.size(), static_cast<std::size_t>(s.nrPoints));
    for (std::size_t i = 1; i <= points.y.size(); ++i) {
        ASSERT_EQ(points.y[i - 1], s.yData[i]) << i;
        ASSERT_NEAR(points.x[i - 1], 10 + (i - 1) * 0.02, 1e-9) << i;
    }
}
#endif

}  // namespace
}  // namespace orvel
