/*
 * Runs the click commands of the Philips PC-UDF text reader and writer and of the RD/SD binary
 * reader, then compares the pattern store, its flags and the report lines with what the input
 * should give. Text cases mostly append data to one shared header; binary cases are built by
 * RdFile at fixed offsets. Points in the store count from 1, so yData[1] is the first and
 * yData[nrPoints] the last, while Ys() and xylib's vectors begin with the first point at index 0.
 * Real files are checked against known values and, where xylib is built in, against its reading of
 * the same file.
 */
#include "pattern/PhilipsFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"
#include "pattern/XylibPoints.h"

namespace orvel {
namespace {

using test::Counts;
using test::CrLfLines;

struct PhilipsTest : test::FormatFixture {};

const std::string kUdfHeader =
    "SampleIdent,quartz 1,/\r\n"
    "Title1,Philips Analytical,/\r\n"
    "DataAngleRange,  10.0000,  10.1400,/\r\n"
    "ScanStepSize,   0.020,/\r\n"
    "ScanType,STEP,/\r\n"
    "RawScan\r\n";

// ---- PC-UDF reader -----------------------------------------------------------------------------

TEST_F(PhilipsTest, UdfReadsHeaderFieldsAndTheValuesUpToTheSlash) {
    const auto pad = Read(mnuPhilips_Click, kUdfHeader +
                                                "     467,     454,     384,     369,     384,"
                                                "     335,     376,     342\r\n"
                                                "      66,      56,      45,      50,/\r\n\x1a");
    // The title is the whole rest of the line after the first comma, the closing ",/" included.
    EXPECT_EQ(s.dataTitle, "quartz 1,/");
    EXPECT_EQ(s.startX, 10);
    // The end angle stays as the header gives it: 12 values from 10 in steps of 0.02 would end at
    // 10.22.
    EXPECT_EQ(s.endX, 10.14);
    EXPECT_EQ(s.stepX, 0.02);
    // The count comes from the values up to the slash, not from the header's range, which would
    // give 8.
    EXPECT_EQ(s.nrPoints, 12);
    EXPECT_EQ(Ys(), (std::vector<double>{467, 454, 384, 369, 384, 335, 376, 342, 66, 56, 45, 50}));
    EXPECT_TRUE(s.hasXRange && s.hasY);
    EXPECT_FALSE(s.hasFullX || s.hasEsd);
    EXPECT_EQ(pad, (std::vector<std::string>{kSeparatorLine, "12 datapoints to read.", "Done..."}));
}

TEST_F(PhilipsTest, UdfDataEndAtTheSlashTheEndOfFileMarkOrTheEndOfTheFile) {
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"1, 2, 3,\r\n/\r\n", {1, 2, 3}},  // the writer's partial line and closing line
        {"1, 2,\r\n3, 4\r\n/\r\n\x1a", {1, 2, 3, 4}},
        {"1, 2, 3/\r\n", {1, 2, 3}},     // the slash carried by the last value
        {"1, 2, 3\r\n", {1, 2, 3}},      // no slash
        {"1, 2, 3\r\n\x1a", {1, 2, 3}},  // a DOS end-of-file mark only
        {"/\r\n", {}},
    };
    for (const auto& [data, want] : cases) {
        Read(mnuPhilips_Click, kUdfHeader + data);
        EXPECT_EQ(Ys(), want) << data;
        // Even a file with no values at all, only the slash, ends as a completed reading and not
        // as an error.
        EXPECT_EQ(CrLfLines(w.pad()).back(), "Done...") << data;
    }
}

TEST_F(PhilipsTest, UdfFindsRawScanAnywhereAndComparesKeysWithoutCase) {
    std::string bytes =
        "sampleident,x,/\r\nDATAANGLERANGE,   1.0000,   1.0200,/\r\n"
        "SCANSTEPSIZE,   0.020,/\r\n";
    for (int k = 0; k < 60; ++k)
        bytes += "Remark, line " + std::to_string(k) + ",/\r\n";
    Read(mnuPhilips_Click, bytes + "rawscan\r\n5,6,/\r\n");
    EXPECT_EQ(s.dataTitle, "x,/");
    EXPECT_EQ(s.startX, 1);
    EXPECT_EQ(s.endX, 1.02);
    EXPECT_EQ(s.stepX, 0.02);
    EXPECT_EQ(Ys(), (std::vector<double>{5, 6}));
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST_F(PhilipsTest, UdfWithoutHeaderReadsAfterTheIgnoredLinesAndKeepsTheRange) {
    // A range set beforehand, to show that reading without a header leaves these numbers alone.
    // The range flag is still false afterwards, so the old numbers do not count as read from the
    // file.
    s.startX = 3;
    s.stepX = 0.5;
    s.endX = 4;
    w.ws.pattern.readerOptions.noHeader = true;
    // Skips "title" and "9,9". The second would parse as two values, so one ignored line too few
    // would put 9, 9 in front of 10.
    w.ws.pattern.readerOptions.ignoreLines = 2;
    Read(mnuPhilips_Click, "title\r\n9,9\r\n10, 20\r\n30\r\n/\r\n");
    EXPECT_EQ(Ys(), (std::vector<double>{10, 20, 30}));
    EXPECT_TRUE(s.hasY);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_EQ(s.startX, 3);
    EXPECT_EQ(s.endX, 4);
}

TEST_F(PhilipsTest, UdfFailuresWriteAnErrorLineAndKeepThePointsRead) {
    struct Case {
        std::string bytes;
        std::string line;
        std::vector<double> kept;
        bool range;
        int stoppedAt;  // the line of the file
    };
    const Case cases[] = {
        {"SampleIdent,x,/\r\nScanStepSize,   0.020,/\r\n1,2\r\n",
         "An error has occured: Fatal error. I can not find the RAW DATA statement. ",
         {},
         false,
         3},
        {"Sample,/\r\nRawScan\r\n1\r\n",
         "An error has occured: Invalid procedure call or argument",
         {},
         false,
         1},
        {"DataAngle,/\r\nRawScan\r\n1\r\n",
         "An error has occured: Invalid procedure call or argument",
         {},
         false,
         1},
        {"ScanStepSize\r\nRawScan\r\n1\r\n",
         "An error has occured: Invalid procedure call or argument",
         {},
         false,
         1},
        {kUdfHeader + "1, 2, x3, 4\r\n/\r\n", "An error has occured: Type mismatch", {}, false, 7},
    };
    for (const Case& c : cases) {
        const auto pad = Read(mnuPhilips_Click, c.bytes);
        // A failed text reading ends with two lines: the error, then the line of the file where it
        // stopped.
        EXPECT_EQ(pad.end()[-2], c.line) << c.bytes;
        EXPECT_EQ(pad.back(), "Reading stopped in line " + std::to_string(c.stoppedAt) + ".")
            << c.bytes;
        // In the last case 1 and 2 come before the bad value, yet the store is not marked as
        // having counts.
        EXPECT_FALSE(s.hasY) << c.bytes;
    }
    // Missing file.
    const auto pad = ReadFile(mnuPhilips_Click, dir.file("none.udf"));
    // With no file opened there is no line to name, so the error itself is the last report line.
    EXPECT_EQ(pad.back(), "An error has occured: File not found");
}

// ---- PC-UDF writer -----------------------------------------------------------------------------

TEST_F(PhilipsTest, UdfWriterWritesTheFixedHeaderAndEightCountsALine) {
    // Ten points make one full line of eight and a partial line of two. 1234.5 is written as 1235,
    // so a half is rounded away from zero and not to the even 1234. 123456789 has nine digits and
    // widens its field of eight instead of being cut. The last angle is 10 + 9 * 0.02 = 10.18.
    Scan(10, 0.02, {1234.5, -17, 3, 4, 5, 6, 7, 8, 123456789, 10});
    s.dataTitle = "A title of forty characters, exactly...";
    // Pins the length before the last character is added, so the title is exactly 40 long. The
    // writer then cuts it to 30 characters in SampleIdent and to 25 in Title2.
    ASSERT_EQ(s.dataTitle.size(), 39u);
    s.dataTitle += "!";
    const auto pad = Write(mnuSavePhilips_Click);
    const std::vector<std::string> want = {
        "SampleIdent,A title of forty characters, e,/",
        "Title1, Orvel v3.beta,/",
        "Title2,A title of forty characte,/",
        "DiffrType,PW3710,/",
        "DiffrNumber,1,/",
        "Anode, Cu,/",
        "LabdaAlpha1, 1.54060,/",
        "LabdaAlpha2, 1.54439,/",
        "RatioAlpha21, 0.50000,/",
        "DivergenceSlit,Fixed,1,/",
        "ReceivingSlit,0.1,/",
        "MonochromatorUsed,NO  ,/",
        "GeneratorVoltage,  40,/",
        "TubeCurrent,  20,/",
        "FileDateTime,18-Dec-2026 17:53:14,/",
        "DataAngleRange,  10.0000,  10.1800,/",
        "ScanStepSize,   0.020,/",
        "ScanType,STEP,/",
        "ScanStepTime,    5.00,/",
        "RawScan",
        "    1235,     -17,       3,       4,       5,       6,       7,       8",
        "123456789,      10,",
        "/"};
    EXPECT_EQ(WrittenLines(), want);
    // Eight fields of 8 characters and seven commas: 64 + 7 = 71. A full line carries no comma at
    // its end, while the partial last line does.
    EXPECT_EQ(want[20].size(), 71u);
    const std::vector<std::string> wantPad = {
        kSeparatorLine,
        "Philips PC-UDF format - APD 3.51  ",
        "Warning: there are various UDF header formats. Check the output file.",
        "The outputfile is " + dir.file("out.dat"),
        "Philips UDF file written; some of the fields are default - date, wavelength...",
        NowText(w.ws)};
    EXPECT_EQ(pad, wantPad);
}

TEST_F(PhilipsTest, UdfWriterRangeOfAThousandAndOnePoints) {
    Scan(10, 0.02, Counts(1001));
    Write(mnuSavePhilips_Click);
    const auto lines = WrittenLines();
    // 20 header lines, 125 full lines for 1000 counts, one line for the count left over, and the
    // closing slash: 147 lines, so the last two have the indices 145 and 146.
    ASSERT_EQ(lines.size(), 20u + 125 + 1 + 1);
    // The range ends at the last point, 10 + 1000 * 0.02 = 30; counting points instead of steps
    // would give 30.02.
    EXPECT_EQ(lines[15], "DataAngleRange,  10.0000,  30.0000,/");
    EXPECT_EQ(lines[16], "ScanStepSize,   0.020,/");
    EXPECT_EQ(lines[145], MaskedField(Counts(1001)[1000], "#######0", 8) + ",");
    EXPECT_EQ(lines[146], "/");
}

// The title ends in ",/" because the reader keeps the closing characters of the SampleIdent line
// as part of the title.
TEST_F(PhilipsTest, UdfRoundTrips) {
    // xylib's UDF reader takes no minus sign: positive counts (the writer test has a negative).
    ExpectRoundTrips(mnuSavePhilips_Click, mnuPhilips_Click, "round trip,/", "philips_udf", 1,
                     false);
}

// ---- RD/SD reader ------------------------------------------------------------------------------

// A binary scan file: kind, step, start, end at their offsets, the words from offset dataAt.
std::string RdFile(const char* kind, double step, double start, double end,
                   const std::vector<unsigned>& words, std::size_t dataAt = 250) {
    // dataAt must be at least 238, where the last of the three doubles ends; a smaller value would
    // make the copies below write past the string.
    std::string b(dataAt, '\0');
    b[0] = kind[0];
    b[1] = kind[1];
    std::memcpy(&b[214], &step, 8);
    std::memcpy(&b[222], &start, 8);
    std::memcpy(&b[230], &end, 8);
    for (unsigned wd : words) {
        // Low byte first: 1000, which is 0x03E8, becomes E8 03. Only 16 bits are kept, so words
        // must not exceed 65535.
        b.push_back(static_cast<char>(wd & 0xff));
        b.push_back(static_cast<char>(wd >> 8));
    }
    return b;
}

// A count is the square of its word over 100: 1000 gives 10000, 10 gives 1 and 65535 gives
// 42948362.25. Read as a signed word, 65535 would be -1 and give 0.01. The range holds (85 - 5) /
// 0.02 + 1 = 4001 points, the end angle included.
TEST_F(PhilipsTest, RdReadsUnsignedWordsSquaredAndTheEndPoint) {
    s.dataTitle = "old";
    // Ignored lines are a matter for text files; the binary reading must come out the same with
    // the option set. The old title must go, as this reader leaves the title empty.
    w.ws.pattern.readerOptions.ignoreLines = 3;
    std::vector<unsigned> words(4001, 10);
    words[0] = 1000;
    words[4000] = 65535;
    const auto pad = Read(mnuPhilipsBinary_Click, RdFile("V5", 0.02, 5, 85, words, 810));
    EXPECT_EQ(s.nrPoints, 4001);
    EXPECT_EQ(s.yData[1], 10000);
    EXPECT_EQ(s.yData[2], 1);
    EXPECT_EQ(s.yData[4001], 65535.0 * 65535.0 / 100);
    EXPECT_EQ(s.startX, 5);
    EXPECT_EQ(s.stepX, 0.02);
    EXPECT_EQ(s.endX, 85);
    EXPECT_EQ(s.dataTitle, "");
    EXPECT_TRUE(s.hasXRange && s.hasY);
    EXPECT_FALSE(s.hasFullX || s.hasEsd);
    EXPECT_FALSE(w.busy.busy());
    const std::vector<std::string> want = {
        kSeparatorLine,
        "binary file, RD/SD Philips APD ",
        "please be patient; it may take some time...",
        w.ws.chosen.inputFileName +
            " open; this file is supposed to be a Philips RD or SD binary file",
        "Warning: only the data will be read (kV, mA, settings, ..ignored).",
        "File type: SD file",
        "4001 points read..",
        "Done..." + NowText(w.ws)};
    EXPECT_EQ(pad, want);
}

TEST_F(PhilipsTest, RdKindDecidesWhereTheCountsBegin) {
    const std::pair<const char*, const char*> cases[] = {{"V3", "File type: RD file"},
                                                         {"v3", "File type: RD file"},
                                                         {"v5", "File type: SD file"},
                                                         {"XY", "File type: unknown "}};
    // Only kind 5 has its words at offset 810; kind 3 and an unknown kind are read from 250. Each
    // file is zero up to its words, so starting an SD file at 250 would yield zero counts instead
    // of 0.04, 0.09 and 0.16.
    for (const auto& [kind, line] : cases) {
        const bool sd = line == std::string("File type: SD file");
        const auto pad =
            Read(mnuPhilipsBinary_Click, RdFile(kind, 1, 1, 3, {2, 3, 4}, sd ? 810 : 250));
        EXPECT_EQ(pad[5], line) << kind;
        EXPECT_EQ(Ys(), (std::vector<double>{0.04, 0.09, 0.16})) << kind;
    }
}

TEST_F(PhilipsTest, RdCountIsCappedByTheWordsTheFileHolds) {
    // Start, step and end ask for (60 - 10) / 0.5 + 1 = 101 points, but only three words follow.
    const auto pad = Read(mnuPhilipsBinary_Click, RdFile("V3", 0.5, 10, 60, {10, 20, 30}));
    EXPECT_EQ(s.nrPoints, 3);
    EXPECT_EQ(Ys(), (std::vector<double>{1, 4, 9}));
    // The end angle is moved to the last point really read, 10 + 2 * 0.5 = 11, so that range and
    // count still agree.
    EXPECT_EQ(s.endX, 11);
    EXPECT_TRUE(s.hasXRange && s.hasY);
    EXPECT_EQ(pad[6], "3 points read..");
}

TEST_F(PhilipsTest, RdFailuresWriteTheErrorAndLeaveTheFlagsCleared) {
    // A zero step divides by zero; a start of 5 above an end of 1 gives a count of -4 + 1 = -3; a
    // step that is not a number cannot become a count; and the 12 bytes of the last case end
    // before the step at offset 214.
    const std::pair<std::string, std::string> cases[] = {
        {RdFile("V3", 0, 1, 3, {1, 2}), "An error has occured: Division by zero"},
        {RdFile("V3", 1, 5, 1, {1, 2}), "An error has occured: Subscript out of range"},
        {RdFile("V3", std::nan(""), 1, 3, {1, 2}), "An error has occured: Overflow"},
        {std::string("V3 too short"), "An error has occured: Input past end of file"},
    };
    for (const auto& [bytes, line] : cases) {
        const auto pad = Read(mnuPhilipsBinary_Click, bytes);
        // Unlike the text reader, the binary one adds no line number after the error.
        EXPECT_EQ(pad.back(), line);
        EXPECT_TRUE(NoFlags());
        // The busy state must be released on the error path too, not just after a completed
        // reading.
        EXPECT_FALSE(w.busy.busy());
    }
}

// ---- Real files --------------------------------------------------------------------------------

struct RealFile {
    const char* name;
    std::int32_t n;
    // The last two are the counts at yData[1] and yData[n]. The range obeys end = start + (n - 1)
    // * step, as in 2 + 1699 * 0.04 = 69.96.
    double start, step, end, first, last;
    const char* title;
};

TEST_F(PhilipsTest, RealUdfFilesReadAsTheirHeadersAndValuesSay) {
    const RealFile files[] = {
        {"ZEOLITE.UDF", 1700, 2.0, 0.04, 69.96, 467, 50, "zeolite 15.3.95,/"},
        {"01H2W13.UDF", 2901, 2.0, 0.02, 60.0, 253, 174, "SS001474281 BULK,/"},
    };
    for (const RealFile& f : files) {
        const std::string path = test::RealFile(std::string("philips_udf/") + f.name);
        const auto pad = ReadFile(mnuPhilips_Click, path);
        EXPECT_EQ(pad.back(), "Done...") << f.name;
        EXPECT_EQ(s.nrPoints, f.n) << f.name;
        EXPECT_EQ(s.startX, f.start) << f.name;
        EXPECT_EQ(s.stepX, f.step) << f.name;
        EXPECT_EQ(s.endX, f.end) << f.name;
        EXPECT_EQ(s.yData[1], f.first) << f.name;
        EXPECT_EQ(s.yData[static_cast<std::size_t>(f.n)], f.last) << f.name;
        EXPECT_EQ(s.dataTitle, f.title) << f.name;
#ifdef ORVEL_HAVE_XYLIB
        const auto xy = test::LoadWithXylib(path, "philips_udf");
        EXPECT_EQ(Ys(), xy.y) << f.name;
        // The store keeps only start and step here, so each angle is computed from them; index 0
        // is the first point and lies at the start angle.
        for (std::size_t i = 0; i < xy.x.size(); ++i)
            ASSERT_NEAR(s.startX + static_cast<double>(i) * s.stepX, xy.x[i], 1e-9) << f.name;
#endif
    }
}

TEST_F(PhilipsTest, RealRdFilesReadTheirWordsUpToTheEndAngle) {
    // The counts are squares over 100 here as well: 153.76 comes from the word 124 and 660.49 from
    // 257.
    const RealFile files[] = {
        {"CPD-1A.RD", 7251, 5.0, 0.02, 150.0, 153.76, 21.16, ""},
        {"ZINCITE.RD", 7251, 5.0, 0.02, 150.0, 222.01, 65.61, ""},
        {"Sample2.rd", 877, 4.98, 0.04, 40.02, 660.49, 0, ""},
    };
    for (const RealFile& f : files) {
        const std::string path = test::RealFile(std::string("philips_rd/") + f.name);
        const auto pad = ReadFile(mnuPhilipsBinary_Click, path);
        EXPECT_EQ(pad[5], "File type: RD file") << f.name;
        EXPECT_EQ(s.nrPoints, f.n) << f.name;
        EXPECT_NEAR(s.startX, f.start, 1e-6) << f.name;
        EXPECT_NEAR(s.stepX, f.step, 1e-6) << f.name;
        EXPECT_NEAR(s.endX, f.end, 1e-6) << f.name;
        EXPECT_DOUBLE_EQ(s.yData[1], f.first) << f.name;
        EXPECT_DOUBLE_EQ(s.yData[static_cast<std::size_t>(f.n)], f.last) << f.name;
#ifdef ORVEL_HAVE_XYLIB
        const auto xy = test::LoadWithXylib(path, "philips_rd");
        // Must hold before the loop, which uses xylib's length to index yData at i + 1.
        ASSERT_EQ(xy.y.size(), static_cast<std::size_t>(s.nrPoints)) << f.name;
        for (std::size_t i = 0; i < xy.y.size(); ++i) {
            // xylib rounds w * w / 100 down to whole counts, and its arithmetic puts the word 410
            // (ZINCITE point 2593) one count lower.
            const double whole = std::floor(s.yData[i + 1]);
            // 410 * 410 / 100 is exactly 1681, so 1680 is accepted for that value alone; at any
            // other point a difference of one count fails the test.
            ASSERT_TRUE(xy.y[i] == whole || (xy.y[i] == whole - 1 && whole == 1681))
                << f.name << " point " << i + 1 << ": " << s.yData[i + 1] << " " << xy.y[i];
            ASSERT_NEAR(s.startX + static_cast<double>(i) * s.stepX, xy.x[i], 1e-6) << f.name;
        }
#endif
    }
}

}  // namespace
}  // namespace orvel
