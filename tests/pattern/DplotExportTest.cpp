/*
 * Runs the DPlot export command on a three-point store and compares the file's bytes and the pad's
 * lines with literal expectations. SetUp fills the store before each test; a test may then change
 * it or queue answers for the boxes, and calls Export for the bytes written. The failure test goes
 * around Export, because there is no file to read back, and looks at the pad alone.
 */
#include "pattern/DplotExport.h"

#include <gtest/gtest.h>

#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

using test::CrLfLines;

struct DplotTest : test::FormatFixture {
    void SetUp() override {
        s.nrPoints = 3;
        // Points count from 1: element 0 is a filler, so 3 points need vectors of four values.
        s.xData = {0, 10, 10.02, 10.04};
        s.yData = {0, 100, 110, -2.5};
        s.hasFullX = s.hasY = true;
        s.dataTitle = "test";
    }
    std::string Export() { return WriteBytes(mnuExportDplot_Click, "out.grf"); }
};

TEST_F(DplotTest, WritesTheCurveAndTheFixedSettings) {
    const std::string bytes = Export();
    // The list below holds the lines without their ends, so the final CR LF is checked on the raw
    // bytes.
    EXPECT_TRUE(bytes.ends_with("Stop\r\n"));
    const std::vector<std::string> want = {"DPLOT/W v1.2",
                                           "data",
                                           "1",
                                           " 3 ",
                                           "10.000,100.000",
                                           "10.020,110.000",
                                           "10.040,-2.500",
                                           " 1    0",
                                           "",
                                           "",
                                           "test",
                                           "",
                                           "2 theta",
                                           "int. /a.u.",
                                           "1",
                                           "0.7560322,0.06053269",
                                           "Grid Type",
                                           "2",
                                           "PointSizes",
                                           "7",
                                           " 10 12 12 11 11 10 10",
                                           "Stop"};
    EXPECT_EQ(CrLfLines(bytes), want);
    const std::vector<std::string> pad = {kSeparatorLine,
                                          "DPLOT/Windows data file.",
                                          "The filename is " + w.ws.chosen.outputFileName,
                                          "Attention: the default extension for Dplot file is grf",
                                          "DPlot data saved...",
                                          NowText(w.ws)};
    EXPECT_EQ(CrLfLines(w.pad()), pad);
}

TEST_F(DplotTest, CutsTheTitleAndKeepsDecimalsToTheMask) {
    s.dataTitle = std::string(40, 't');
    s.xData[1] = 1234.567891;
    s.yData[1] = 12345678901.25;
    const auto lines = CrLfLines(Export());
    // The mask keeps three to five decimals: 1234.567891 is rounded to five, while 12345678901.25
    // is filled up to three and keeps its eleven whole digits.
    EXPECT_EQ(lines[4], "1234.56789,12345678901.250");
    EXPECT_EQ(lines[10], std::string(35, 't'));
}

TEST_F(DplotTest, AStoreWithoutXAsksForTheRangeBeforeTheDialog) {
    s.hasFullX = false;
    w.messages.answer(MsgAnswer::Ok);
    // The answers are taken in this order, start and then step, so the third point lies at 0 + 2 *
    // 0.02 = 0.040.
    w.input.answer("0");
    w.input.answer("0.02");
    const auto lines = CrLfLines(Export());
    EXPECT_EQ(lines[6], "0.040,-2.500");
    EXPECT_EQ(w.files.shown.size(), 1u);
}

TEST_F(DplotTest, AFailedWriteReportsItsLocationAndDescription) {
    // The path is only named, its folders are not created, so the file cannot be opened for
    // writing.
    w.files.choose(dir.file("no/such/folder.grf"));
    mnuExportDplot_Click(w.ws, w.ws.pattern);
    const auto pad = CrLfLines(w.pad());
    ASSERT_GE(pad.size(), 3u);
    EXPECT_EQ(pad.end()[-3], "An error has occured, location: mnuExportDplot. Path not found");
    EXPECT_EQ(pad.end()[-2], kSeparatorLine);
    EXPECT_EQ(pad.back(),
              "Path not found: nothing was written to " + dir.file("no/such/folder.grf") + ".");
}

}  // namespace
}  // namespace orvel
