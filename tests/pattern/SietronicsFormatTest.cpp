/*
 * Tests the Sietronics CPI writer and reader through the pattern store s, the report pad and the
 * message boxes. The writer puts out ten header lines and then one count a line; the reader takes
 * title, start, end and step from the first four lines, skips to SCANDATA and works out from the
 * range how many counts to read. Failures are checked for what they leave in the store as much as
 * for their text, since values read before an error are kept.
 */
#include "pattern/SietronicsFormat.h"

#include <gtest/gtest.h>

#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"
#include "pattern/XylibPoints.h"

namespace orvel {
namespace {

using test::Counts;

// Adds nothing to the common fixture; the separate type gives these tests a suite name of their
// own.
struct SietronicsTest : test::FormatFixture {};

// Logged for whatever goes wrong while reading, even a division by zero; the real reason is in the
// line that follows it on the pad.
const char* const kStrangeLine =
    "An error has occured. This might be due to unrecognized characters in the data file.  Try "
    "Tools/Remove strange characters and then try again... ";

// ---- Writer ------------------------------------------------------------------------------------

TEST_F(SietronicsTest, WriterWritesTheHeaderAndOneCountALine) {
    // Three counts from 5 in steps of 0.02 would end at 5.04, so the 85 set below can reach the
    // header only from the stored end. Counts are written as they are, with decimals and sign.
    Scan(5, 0.02, {1234.5, 100, -3});
    s.endX = 85;  // the store's range is written as it stands
    // The writer keeps the first 25 of these 40 characters and puts them directly after
    // SampleIdent, without a blank.
    s.dataTitle = "A title of forty characters, exactly...!";
    const auto pad = Write(mnuSaveSietronics_Click);
    const std::vector<std::string> want = {"SIETRONICS XRD SCAN",
                                           "5",
                                           "85",
                                           "0.02",
                                           "Cu",
                                           "1.54056",
                                           "16-1-1998",
                                           "1",
                                           "SampleIdentA title of forty characte",
                                           "SCANDATA",
                                           "1234.5",
                                           "100",
                                           "-3"};
    EXPECT_EQ(WrittenLines(), want);
    EXPECT_EQ(pad, (std::vector<std::string>{kSeparatorLine, "Sietronics CPI datafile",
                                             "The filename is " + dir.file("out.dat"),
                                             "Sietronics CPI ascii file written; you might need "
                                             "to adjust the header...",
                                             NowText(w.ws)}));
    EXPECT_FALSE(w.busy.busy());
}

TEST_F(SietronicsTest, WriterTakesTheRangeFromTheXValuesWithoutARange) {
    Scan(10, 0.25, {1, 2, 3, 4});
    s.hasXRange = false;
    // The 99s must not show up in the header. With the flag off, the writer has to use the x
    // values of the scan, which end at 10 + 3 * 0.25 = 10.75.
    s.startX = s.stepX = s.endX = 99;  // stale
    Write(mnuSaveSietronics_Click);
    const auto lines = WrittenLines();
    EXPECT_EQ(lines[1], "10");
    EXPECT_EQ(lines[2], "10.75");
    EXPECT_EQ(lines[3], "0.25");
    EXPECT_FALSE(s.hasXRange);  // the store is unchanged
}

// ---- Reader ------------------------------------------------------------------------------------

TEST_F(SietronicsTest, ReaderEndsTheHeaderAtScanDataInAnyCase) {
    // The key is recognised in any case and with text after it.
    for (const char* key : {"SCANDATA", "ScanData", "scandata extra"}) {
        std::string bytes = "my scan\r\n5\r\n5.04\r\n0.02\r\n";
        for (int k = 0; k < 60; ++k)
            bytes += "header line\r\n";
        const auto pad = Read(mnuOpenSietronics_Click, bytes + key + "\r\n7\r\n8\r\n9,10\r\n");
        EXPECT_EQ(s.dataTitle, "my scan");
        EXPECT_EQ(s.startX, 5);
        EXPECT_EQ(s.endX, 5.04);
        EXPECT_EQ(s.stepX, 0.02);
        // The range asks for (5.04 - 5) / 0.02 + 1 = 3 counts. The third is the 9 of "9,10", and
        // the 10 left on that line is not taken.
        EXPECT_EQ(Ys(), (std::vector<double>{7, 8, 9})) << key;
        EXPECT_TRUE(s.hasXRange && s.hasY);
        EXPECT_EQ(pad,
                  (std::vector<std::string>{kSeparatorLine, "3 datapoints to read.", "Done..."}));
    }
}

TEST_F(SietronicsTest, ReaderWithoutScanDataShowsTheTwoLineMessage) {
    // The reader opens a message box in this case, so an answer has to be ready before the read.
    w.messages.answer(MsgAnswer::Ok);
    const auto pad = Read(mnuOpenSietronics_Click, "t\r\n5\r\n6\r\n1\r\nCu\r\n1\r\n2\r\n");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text,
              "Could not find the SCANDATA statement...Aborting..\r\n You can read a CPI file "
              ",ignoring the header, as free Y file.");
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
    EXPECT_EQ(pad.end()[-2], kStrangeLine);
    // The box text has a line break in it, but the log shows a single blank in its place, so the
    // cause stays one line of the pad.
    EXPECT_EQ(pad.back(),
              "The cause: Could not find the SCANDATA statement...Aborting.. You can read a CPI "
              "file ,ignoring the header, as free Y file. (reading stopped in line 7)");
    // The title was stored before the search for SCANDATA failed and is not taken back.
    EXPECT_EQ(s.dataTitle, "t");
    EXPECT_FALSE(s.hasY || s.hasXRange);
}

TEST_F(SietronicsTest, OtherFailuresOnlyLogTheStrangeCharactersLine) {
    struct Case {
        const char* bytes;
        std::vector<double> kept;
        const char* cause;  // not stray characters at all
    };
    const Case cases[] = {
        {"t\r\n5\r\n6\r\n0\r\nSCANDATA\r\n1\r\n",
         {},
         "Division by zero (reading stopped in line 5)"},
        {"t\r\n5\r\n6\r\n0.5\r\nSCANDATA\r\n1\r\n2\r\n",
         {1, 2},
         "Input past end of file (reading stopped in line 7)"},  // short: 2 of 3 kept
        {"t\r\n5\r\n6\r\n0.5\r\nSCANDATA\r\n1\r\n2\r\nx\r\n",
         {1, 2},
         "Type mismatch (reading stopped in line 8)"},
    };
    for (const auto& [bytes, kept, cause] : cases) {
        const auto pad = Read(mnuOpenSietronics_Click, bytes);
        EXPECT_EQ(pad.end()[-2], kStrangeLine) << bytes;
        EXPECT_EQ(pad.back(), std::string("The cause: ") + cause) << bytes;
        EXPECT_EQ(Ys(), kept) << bytes;
        EXPECT_EQ(s.startX, 5) << bytes;
        // A box is shown for a missing SCANDATA; these failures are reported on the pad alone.
        EXPECT_TRUE(w.messages.shown.empty());
    }
    // After the last case the end fits the two counts kept, 5 + 0.5, and is no longer the 6 of the
    // header.
    EXPECT_EQ(s.endX, 5.5);
}

TEST_F(SietronicsTest, ReaderWithoutHeaderCountsTheLinesAfterTheSkippedOnes) {
    // Known values are set beforehand, so the end of 2 checked below proves that the range was
    // left alone.
    s.startX = 1;
    s.endX = 2;
    w.ws.pattern.readerOptions.noHeader = true;
    w.ws.pattern.readerOptions.ignoreLines = 2;
    // The two skipped lines are not numbers and would fail if they were read. The last count has
    // no line break after it and is still counted.
    Read(mnuOpenSietronics_Click, "a\r\nb\r\n10\r\n20\r\n30");
    EXPECT_EQ(Ys(), (std::vector<double>{10, 20, 30}));
    EXPECT_TRUE(s.hasY);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_EQ(s.dataTitle, "");
    EXPECT_EQ(s.endX, 2);
}

TEST_F(SietronicsTest, RoundTrips) {
    // The writer's first line is fixed and the reader takes the first line as the title, so a file
    // read back carries this text and not the title of the scan.
    ExpectRoundTrips(mnuSaveSietronics_Click, mnuOpenSietronics_Click, "SIETRONICS XRD SCAN",
                     "cpi");
}

}  // namespace
}  // namespace orvel
