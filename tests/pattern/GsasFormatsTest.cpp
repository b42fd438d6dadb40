/*
 * Checks the readers and writers of GSAS ESD and STD files: how the BANK line sets count, start
 * and step, how the fixed-width records become points, and how a reading ends when the file and
 * its header disagree. Most tests build a text from a title, a BANK line and generated records,
 * run one command through the fixture and inspect the shared store `s` and the pad. Values in the
 * generated records follow from the point number, so a shifted or lost point shows at once. Later
 * tests read back files that the writers made, and then real data files.
 */
#include "pattern/GsasFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "base/ReportPad.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::RealFile;

// ESD records: pairs (100 + i, 10 + i), 5 a line.
std::string EsdRecords(int n) {
    // A pair is 16 characters, so five fill a record of 80 and, with the line end, 82. Tests that
    // cut the text by position rely on this. A last record with fewer pairs is left short, not
    // filled with blanks.
    std::string text;
    char pair[40];
    for (int i = 1; i <= n; ++i) {
        // Each number takes seven columns and a decimal point: pair 1 is "    101." followed by "
        // 11.".
        std::snprintf(pair, sizeof pair, "%7d.%7d.", 100 + i, 10 + i);
        text += pair;
        // One condition covers both line ends, so a count divisible by 5 does not get an empty
        // record at the end.
        if (i % 5 == 0 || i == n) text += "\r\n";
    }
    return text;
}

// STD records: fields with an empty counter and the intensity 100 + i, 10 a line.
std::string StdRecords(int n) {
    std::string text;
    char field[16];
    for (int i = 1; i <= n; ++i) {
        // Two blank counter columns and six for the value make a field of 8, so ten fields fill a
        // record of 80.
        std::snprintf(field, sizeof field, "  %6d", 100 + i);
        text += field;
        if (i % 10 == 0 || i == n) text += "\r\n";
    }
    return text;
}

const std::string kBank1500 = "BANK 1 1500 300 CONST 1000.0 2.0 0 0 ESD";

struct GsasTest : test::FormatFixture {};

// ---- ESD reader --------------------------------------------------------------------------------

TEST_F(GsasTest, EsdReadsTheBankLineAndThePairs) {
    // Title, BANK line and 300 records make the 302 lines on the pad. The allowed maximum of 1510
    // is 302 * 5, counted before the header is known, while the BANK line then sets the real count
    // of 1500.
    const auto pad = Read(mnuGsasESD_Click, "quartz\r\n" + kBank1500 + "\r\n" + EsdRecords(1500));
    EXPECT_EQ(s.nrPoints, 1500);
    EXPECT_EQ(s.startX, 10);
    EXPECT_EQ(s.stepX, 0.02);
    // The end is computed from the header as 10 + 1499 * 0.02.
    EXPECT_DOUBLE_EQ(s.endX, 39.98);
    EXPECT_EQ(s.dataTitle, "quartz");
    EXPECT_EQ(s.yData[1500], 1600);
    EXPECT_EQ(s.esdData[1500], 1510);
    EXPECT_TRUE(s.hasXRange && s.hasY && s.hasEsd);
    EXPECT_FALSE(s.hasFullX);
    const std::string path = w.ws.chosen.inputFileName;
    const std::vector<std::string> want = {
        kSeparatorLine,
        path + " open; this file is supposed to be a GSAS ESD file",
        "This file has 302 lines.",
        "0 line(s) will be ignored.",
        "Maximum allowed data number is 1510",
        "The title for this line is",
        "quartz",
        "INSTRUMENT PARAMETER statement will be ignored, if any.",
        "The number of data points is 1500",
        "Domain in header ; start, step, end :10, 0.02, 39.98",
        "Done, " + NowText(w.ws),
        kSeparatorLine};
    EXPECT_EQ(pad, want);
    EXPECT_FALSE(w.busy.busy());
}

TEST_F(GsasTest, BankLinesAreReadByTheirTokens) {
    struct Case {
        const char* name;
        std::string line;
        bool warned;
    };
    // The position of a token among the others counts, not its column, and nothing is needed after
    // the step. A first word other than upper-case BANK brings a warning, but the line is still
    // used.
    const Case cases[] = {
        {"runs of blanks", "BANK   1  1500   300   CONST   1000.0    2.0  0  0  ESD      ", false},
        {"leading blank", " BANK 1 1500 300 CONST 1000 2 0 0 ESD", false},
        {"nothing after the step", "BANK 1 1500 300 CONST 1000 2", false},
        {"no BANK word", "KNAB 1 1500 300 CONST 1000 2 0 0", true},
        {"lower case for ESD", "bank 1 1500 300 CONST 1000 2 0 0", true},
    };
    for (const Case& c : cases) {
        Read(mnuGsasESD_Click, "t\r\n" + c.line + "\r\n" + EsdRecords(1500));
        EXPECT_EQ(s.nrPoints, 1500) << c.name;
        EXPECT_EQ(s.startX, 10) << c.name;
        EXPECT_EQ(s.stepX, 0.02) << c.name;
        // Compared with the expected flag, so a warning that is out of place fails as well as one
        // that is absent.
        EXPECT_EQ(w.pad().find("Where is the statement BANK ?") != std::string::npos, c.warned)
            << c.name;
        EXPECT_TRUE(EndsWith(DoneWithSeparator())) << c.name;
    }
}

TEST_F(GsasTest, BankLineWithoutItsStepFailsBeforeSizing) {
    // Stands for an earlier pattern: its size is still 3 at the end, so the store was not sized
    // before the BANK line had been read completely.
    s.yData.assign(3, 1.0);
    Read(mnuGsasESD_Click, "t\r\nBANK 1 1500 300 CONST 1000\r\n" + EsdRecords(10));
    EXPECT_EQ(Pad().end()[-2],
              "Something is wrong here, location: mnuGsasESD, Invalid procedure call or argument");
    EXPECT_EQ(Pad().back(), "Reading stopped in line 2.");  // the BANK line
    EXPECT_FALSE(s.hasXRange || s.hasY || s.hasEsd);
    EXPECT_EQ(s.yData.size(), 3u);
}

TEST_F(GsasTest, InstrumentParameterLinesAreSkippedInAnyCase) {
    // The record count of 2 suits ten STD fields a line. The ESD text needs four lines for its 20
    // pairs and is still read whole, so the reader goes by the point count.
    const std::string body = "\r\nBANK 1 20 2 CONST 1000 2 0 0\r\n";
    Read(mnuGsasESD_Click, "t\r\nInstrument parameter file:x.inst" + body + EsdRecords(20));
    EXPECT_EQ(s.nrPoints, 20);
    EXPECT_EQ(s.esdData[20], 30);
    const auto pad = Read(mnuGsasSTD_Click, "t\r\ninstrument PARAMETER x" + body + StdRecords(20));
    EXPECT_EQ(s.nrPoints, 20);
    EXPECT_EQ(s.yData[20], 120);
    EXPECT_NE(std::find(pad.begin(), pad.end(), "Instrument parameter not used."), pad.end());
}

TEST_F(GsasTest, EsdFileShortOfPairsKeepsThePairsItHolds) {
    Read(mnuGsasESD_Click, "t\r\nBANK 1 20 4 CONST 1000 2 0 0 ESD\r\n" + EsdRecords(12));
    EXPECT_EQ(s.nrPoints, 12);
    EXPECT_DOUBLE_EQ(s.endX, 10.22);
    EXPECT_EQ(s.esdData[12], 22);
    EXPECT_TRUE(s.hasY && s.hasEsd && s.hasXRange);
    EXPECT_EQ(Pad().end()[-2],
              "Something is wrong here, location: mnuGsasESD, Input past end of file");
    EXPECT_EQ(Pad().back(), "Reading stopped in line 5.");
}

TEST_F(GsasTest, HeaderCountsTheFileCannotHoldAreRefused) {
    // 2000000000 still fits a 32-bit integer and meets the limit on points, 99999999999 does not
    // fit and overflows, and a negative count cannot size an array.
    const std::pair<const char*, const char*> cases[] = {
        {"2000000000", "A pattern has at most 50000000 points"},
        {"99999999999", "Overflow"},
        {"-5", "Subscript out of range"},
    };
    for (const auto& [count, cause] : cases) {
        s.yData.assign(3, 1.0);
        Read(mnuGsasESD_Click,
             "t\r\nBANK 1 " + std::string(count) + " 2 CONST 1000 2 0 0\r\n" + EsdRecords(10));
        EXPECT_TRUE(
            EndsWithError(std::string("Something is wrong here, location: mnuGsasESD, ") + cause,
                          "Reading stopped in line 2."))
            << count;
        EXPECT_FALSE(s.hasY) << count;
        // A refused count leaves the three old elements in place, so nothing was allocated for it.
        EXPECT_EQ(s.yData.size(), 3u) << count;
    }
}

// ---- STD reader --------------------------------------------------------------------------------

TEST_F(GsasTest, StdCountersAreNotADivisor) {
    // The record splits into fields of 8 with counters 2, blank, 0, 10 and -3 in front of the
    // first five values. None of them changes its value: 1234 after a 2 stays 1234. An empty field
    // gives 0, and "1 2 3" gives 123 because blanks inside a number are passed over.
    const auto pad = Read(mnuGsasSTD_Click,
                          "t\r\nBANK 1 10 1 CONST 1000 2 0 0 STD\r\n"
                          " 2  1234    1234 0  123410  1029-3    77       5           1 2 3\r\n");
    // Cuts the array to the filler and the eight points read, so that whatever it holds beyond
    // them is not compared.
    s.yData.resize(9);
    EXPECT_EQ(s.yData, (std::vector<double>{0, 1234, 1234, 1234, 1029, 77, 5, 0, 123}));
    // The two fields past the end of the line are not in the file.
    EXPECT_EQ(s.nrPoints, 8);
    EXPECT_EQ(pad.end()[-2], "location: mnuGsasSTD, Input past end of file");
    EXPECT_EQ(pad.back(), "Reading stopped in line 3.");
    const std::vector<std::string> head = {kSeparatorLine, "Reading a GSAS STD type file.",
                                           "The input filename is " + w.ws.chosen.inputFileName,
                                           "This file has 3 lines, 0 will be ignored.",
                                           "The title in this file is t"};
    EXPECT_EQ(std::vector<std::string>(pad.begin(), pad.begin() + 5), head);
}

// Once the BANK line has given the count, the data end normally whatever fills the last record
// after the last point: zeros, other values or blanks.
TEST_F(GsasTest, TheDataEndWithDoneWhateverPadsTheLastRecord) {
    // Three records for 25 points: the third has five fields in use and 40 characters to fill.
    const std::string bank25 = "t\r\nBANK 1 25 3 CONST 1000 2 0 0 STD\r\n";
    // Five fields of 8, exactly the unused half of that record.
    const std::string zeros = "       0       0       0       0       0\r\n";
    struct Case {
        const char* name;
        Command reader;
        std::string bytes;
        int n;
    };
    // The offsets count records of 82 characters with their line end: 2 * 82 is where the third
    // STD record starts, and 40 takes its five used fields. For ESD, 82 skips five pairs and 32
    // takes pairs 6 and 7, leaving 48 characters for six zeros. "Padded with values" carries
    // points 26 to 30, which must not be counted.
    const Case cases[] = {
        {"whole records", mnuGsasSTD_Click,
         "t\r\nBANK 1 20 2 CONST 1000 2 0 0 STD\r\n" + StdRecords(20), 20},
        {"padded with zeros", mnuGsasSTD_Click,
         bank25 + StdRecords(20) + StdRecords(25).substr(2 * 82, 40) + zeros, 25},
        {"padded with values", mnuGsasSTD_Click, bank25 + StdRecords(30), 25},
        {"padded with blanks", mnuGsasSTD_Click,
         bank25 + StdRecords(25).substr(0, 2 * 82 + 40) + std::string(40, ' ') + "\r\n", 25},
        {"ESD padded with zero pairs", mnuGsasESD_Click,
         "t\r\nBANK 1 7 2 CONST 1000 2 0 0 ESD\r\n" + EsdRecords(7).substr(0, 82) +
             EsdRecords(7).substr(82, 32) + "      0.      0.      0.      0.      0.      0.\r\n",
         7},
    };
    for (const Case& c : cases) {
        Read(c.reader, c.bytes);
        EXPECT_EQ(s.nrPoints, c.n) << c.name;
        EXPECT_EQ(s.yData[static_cast<std::size_t>(c.n)], 100 + c.n) << c.name;
        EXPECT_TRUE(s.hasXRange && s.hasY) << c.name;
        EXPECT_EQ(s.hasEsd, c.reader == mnuGsasESD_Click) << c.name;
        EXPECT_EQ(w.pad().find("Something is wrong"), std::string::npos) << c.name;
        // The two readers close differently: ESD with its Done line and a separator, STD with
        // "Done..." and then the time.
        EXPECT_TRUE(c.reader == mnuGsasESD_Click ? EndsWith(DoneWithSeparator())
                                                 : EndsWith("Done...\r\n" + NowText(w.ws)))
            << c.name;
        EXPECT_FALSE(w.busy.busy()) << c.name;
    }
}

TEST_F(GsasTest, ANextBankEndsTheFirstBanksValues) {
    // Bank 1 announces 20 points but holds 10; bank 2 follows: only bank 1's values are kept.
    const std::string bank2 = "BANK 2 20 2 CONST 1000 2 0 0 ";
    auto pad = Read(mnuGsasSTD_Click, "t\r\nBANK 1 20 2 CONST 1000 2 0 0 STD\r\n" + StdRecords(10) +
                                          bank2 + "STD\r\n" + StdRecords(10));
    EXPECT_EQ(s.nrPoints, 10);
    EXPECT_EQ(s.yData[10], 110);
    EXPECT_DOUBLE_EQ(s.endX, 10.18);
    EXPECT_EQ(pad.end()[-2], "location: mnuGsasSTD, Input past end of file");
    EXPECT_EQ(pad.back(), "Reading stopped in line 4.");  // the next BANK line
    Read(mnuGsasESD_Click, "t\r\nBANK 1 20 4 CONST 1000 2 0 0 ESD\r\n" + EsdRecords(10) + bank2 +
                               "ESD\r\n" + EsdRecords(10));
    EXPECT_EQ(s.nrPoints, 10);
    EXPECT_EQ(s.esdData[10], 20);
}

TEST_F(GsasTest, WithoutHeaderTheLineCountSizesTheStore) {
    w.ws.pattern.readerOptions.noHeader = true;
    // Skips the title and the BANK line. That line announces 9 points, so a count of 9 would
    // betray that it had been read after all.
    w.ws.pattern.readerOptions.ignoreLines = 2;
    // Ten full records of ten fields give 100 points. Start and step are unknown without the BANK
    // line, so hasXRange stays false.
    Read(mnuGsasSTD_Click, "title\r\nBANK 1 9 9 CONST 1 1\r\n" + StdRecords(100));
    EXPECT_EQ(s.nrPoints, 100);
    EXPECT_EQ(s.yData[100], 200);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_EQ(s.dataTitle, "");
    Read(mnuGsasESD_Click, "title\r\nBANK 1 9 9 CONST 1 1\r\n" + EsdRecords(50));
    EXPECT_EQ(s.nrPoints, 50);
    EXPECT_EQ(s.esdData[50], 60);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_TRUE(s.hasY && s.hasEsd);
    EXPECT_TRUE(EndsWith(DoneWithSeparator()));
    // A writer then asks for the range.
    w.messages.answer(MsgAnswer::Cancel);
    mnuSaveGsasSTD_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(Pad().back(), "I don't have the X data range.");
}

TEST_F(GsasTest, StdLowerCaseBankIsAcceptedAndAnEmptyFileFails) {
    // Lower case and leading blanks bring no warning here, whereas the ESD reader warns about
    // "bank".
    Read(mnuGsasSTD_Click, "t\r\n  bank 1 10 1 CONST 1000 2\r\n" + StdRecords(10));
    EXPECT_EQ(s.nrPoints, 10);
    EXPECT_EQ(w.pad().find("Something may be wrong..."), std::string::npos);
    // The reading before this one succeeded, so the cleared flags below show that a failed reading
    // does not leave the old pattern marked as present.
    const auto pad = Read(mnuGsasSTD_Click, "");
    EXPECT_EQ(pad.end()[-2], "location: mnuGsasSTD, Input past end of file");
    EXPECT_EQ(pad.back(), "Reading stopped in line 1.");
    EXPECT_FALSE(s.hasY || s.hasXRange);
}

// ---- Writers -----------------------------------------------------------------------------------

std::string To80(std::string text) {
    // Fills with blanks up to 80 characters and would cut a longer text.
    text.resize(80, ' ');
    return text;
}

TEST_F(GsasTest, EsdWriterLines) {
    // The header turns 10 and 0.02 back into 1000 and 2, and seven points need two records.
    // Deviations are square roots rounded to whole numbers: 120 gives 10.95 and is written as 11.
    // The last record is filled to 80.
    Store({120, 135.5, 1234.6, 4, 9, 16, 25}, 10, 0.02, "quartz");
    const auto lines = CrLfLines(WriteBytes(mnuSaveGsasESD_Click));
    const std::vector<std::string> want = {
        To80("quartz"), To80("BANK 1 7 2 CONST 1000 2 0 0 ESD"),
        "    120.     11.    136.     12.   1235.     35.      4.      2.      9.      3.",
        To80("     16.      4.     25.      5.")};
    EXPECT_EQ(lines, want);
    const std::vector<std::string> pad = {
        kSeparatorLine, "Trying to save GSAS ESD file. Checking data.",
        "The requested file is " + w.ws.chosen.outputFileName,
        "GSAS ESD file written. Attention: you may have to adjust the datafile.", NowText(w.ws)};
    EXPECT_EQ(Pad(), pad);
}

TEST_F(GsasTest, StdWriterLines) {
    std::vector<double> y(25);
    // Halves show the direction of rounding: 0.5, 10.5 and 20.5 are written as 1, 11 and 21, so
    // they go up and not to the even neighbour.
    for (int i = 0; i < 25; ++i)
        y[static_cast<std::size_t>(i)] = 10 * i + 0.5;
    y[24] = 1234567;
    // The title of 90 characters is cut to 80, and the start 20.12 is written as 2012.
    Store(y, 20.12, 0.02, std::string(90, 'T'));
    const auto lines = CrLfLines(WriteBytes(mnuSaveGsasSTD_Click));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::string(80, 'T'));
    EXPECT_EQ(lines[1], To80("BANK 1 25 3 CONST 2012 2 0 0 STD"));
    EXPECT_EQ(lines[2],
              "       1      11      21      31      41      51      61      71      81"
              "      91");
    EXPECT_EQ(lines[4], To80("     201     211     221     231  1234567"));
    EXPECT_EQ(Pad()[3], "GSAS STD file written. Attention: you may have to adjust the datafile.");
}

TEST_F(GsasTest, WriterErrorLines) {
    Store({1, 2}, 10, 0.02);
    Write(mnuSaveGsasESD_Click, "no such folder/x.gsa");
    auto pad = Pad();
    // The missing folder makes the writer fail on its path, and this line tells the user that no
    // file was made.
    const std::string unchanged =
        "Path not found: nothing was written to " + dir.file("no such folder/x.gsa") + ".";
    EXPECT_EQ(std::vector<std::string>(pad.end() - 3, pad.end()),
              (std::vector<std::string>{"An error has occured.", NowText(w.ws), unchanged}));
    // The STD writer gives the same two lines but no time between them, so the error line is next
    // to last here.
    Write(mnuSaveGsasSTD_Click, "no such folder/x.gsa");
    EXPECT_EQ(Pad().end()[-2], "An error has occured.");
    EXPECT_EQ(Pad().back(), unchanged);
}

// ---- Round trips -------------------------------------------------------------------------------

TEST_F(GsasTest, WrittenFilesReadBackAsWholeNumbers) {
    for (int n : {1, 7, 8, 9, 25, 32700}) {
        std::vector<double> y;
        // Each seventh value is 0, which has to come back as a point and not be taken for padding
        // or the end of the data.
        for (int i = 1; i <= n; ++i)
            y.push_back(i % 7 == 0 ? 0 : 1000.0 / i + i * 3.3);
        for (const bool esd : {true, false}) {
            // Filled anew each time, because the reading before it has replaced the values with
            // rounded ones.
            Store(y, 10, 0.02, "round trip");
            Write(esd ? mnuSaveGsasESD_Click : mnuSaveGsasSTD_Click, "rt.gsa");
            // Copied between writing and reading, since the reader overwrites the deviations in
            // the store. The copy counts from 1 like the store, while y counts from 0.
            std::vector<double> dev(s.esdData.begin(), s.esdData.end());
            ReadFile(esd ? mnuGsasESD_Click : mnuGsasSTD_Click, dir.file("rt.gsa"));
            const std::string at = (esd ? "ESD, " : "STD, ") + std::to_string(n) + " points";
            ASSERT_EQ(s.nrPoints, n) << at;
            EXPECT_EQ(s.startX, 10) << at;
            EXPECT_EQ(s.stepX, 0.02) << at;
            // The title comes back with the blanks the writer added up to 80 characters; the
            // reader does not trim them.
            EXPECT_EQ(s.dataTitle, To80("round trip")) << at;
            // The last record is filled up with blanks: the data still end normally.
            EXPECT_EQ(w.pad().find("Something is wrong"), std::string::npos) << at;
            for (int i = 1; i <= n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                ASSERT_EQ(s.yData[k], std::round(y[k - 1])) << at << ", point " << i;
                if (esd) {
                    ASSERT_EQ(s.esdData[k], std::round(dev[k])) << at << ", point " << i;
                }
            }
        }
    }
}

// ---- Real files --------------------------------------------------------------------------------

TEST_F(GsasTest, RealFilesReadAsTheyHoldThem) {
    struct Case {
        const char* file;
        bool esd;
        int n;
        double start, step, end;
        double first, last, firstEsd, lastEsd;
        // Consulted for STD files only: false means that the reading ends without its closing Done
        // lines although the points are kept.
        bool whole = true;  // holds the points its BANK line announces
    };
    // The end agrees with start + (n - 1) * step for the points really read: garnet.raw gives 24 +
    // 2678 * 0.05 = 157.9. The deviations of STD files are given as 0 and are not compared.
    const Case cases[] = {
        {"gsas_std/garnet.raw", false, 2679, 24, 0.05, 157.9, 162, 135, 0, 0},
        {"gsas_std/PrSrMnO.gda", false, 2395, 6, 0.05, 125.7, 29, 15, 0, 0, false},
        {"gsas_std/A_SI3N4.XRA", false, 5500, 10, 0.02, 119.98, 77, 197, 0, 0},
        {"gsas_std/zro2.dat", false, 5744, 20.12, 0.02, 134.98, 160, 142, 0, 0, false},
        {"gsas_std/nickel.raw", false, 5120, 0, 0.016, 81.904, 2, 27, 0, 0},
        {"gsas_esd/2amino.gda", true, 16001, 6, 0.002, 38, 492.1, 1772.1, 25.9, 44.9},
        {"gsas_esd/Mn025_4K.dat", true, 3296, 3, 0.05, 167.75, 329, 711, 36, 37},
        {"gsas_esd/Er2Ge2O7_op2112_Ge113_2K.gss", true, 2459, 2.025, 0.05, 124.925, 927.65, 194.06,
         29.15, 14.80},
    };
    for (const Case& c : cases) {
        ReadFile(c.esd ? mnuGsasESD_Click : mnuGsasSTD_Click, RealFile(c.file));
        // Stops the test on a wrong count before yData[n] is used.
        ASSERT_EQ(s.nrPoints, c.n) << c.file;
        EXPECT_DOUBLE_EQ(s.startX, c.start) << c.file;
        EXPECT_DOUBLE_EQ(s.stepX, c.step) << c.file;
        EXPECT_NEAR(s.endX, c.end, 1e-9) << c.file;
        const auto n = static_cast<std::size_t>(c.n);
        EXPECT_EQ(s.yData[1], c.first) << c.file;
        EXPECT_EQ(s.yData[n], c.last) << c.file;
        EXPECT_TRUE(s.hasY && s.hasXRange) << c.file;
        EXPECT_EQ(s.hasEsd, c.esd) << c.file;
        if (c.esd) {
            EXPECT_EQ(s.esdData[1], c.firstEsd) << c.file;
            EXPECT_EQ(s.esdData[n], c.lastEsd) << c.file;
            EXPECT_TRUE(EndsWith(DoneWithSeparator())) << c.file;
        } else {
            // Also garnet.raw, whose last record is filled up after its last point.
            EXPECT_EQ(EndsWith("Done...\r\n" + NowText(w.ws)), c.whole) << c.file;
        }
    }
    // The counters do not divide: garnet's point 121 (NCTR 2) runs on from point 120.
    ReadFile(mnuGsasSTD_Click, RealFile("gsas_std/garnet.raw"));
    EXPECT_EQ(s.yData[120], 154);
    EXPECT_EQ(s.yData[121], 165);
    EXPECT_EQ(s.dataTitle.substr(0, 21), "Y3FE2(ALO4)3 RT 1.909");
}

}  // namespace
}  // namespace orvel
