#include "pattern/ScintagFormat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::FormatFixture;

using ScintagTest = FormatFixture;

TEST(MaxAndMeanTest, MaximumNeverBelowZeroAndFailureByFlag) {
    struct Case {
        std::int32_t n;
        std::vector<double> y;
        double mean, maximum;
        bool failed;
    };
    const Case cases[] = {
        {3, {0, 5, 7, 3}, 5, 7, false},
        {2, {0, -5, -7}, -6, 0, false},
        {0, {0}, -1, 0, true},
        {4, {0, 2, 9}, -1, 9, true},  // an array shorter than n + 1: the maximum reached stays
    };
    for (const Case& c : cases) {
        double mean = -1, maximum = -1;
        bool failed = false;
        MaxAndMean(c.n, c.y, mean, maximum, failed);
        EXPECT_EQ(mean, c.mean) << c.n;
        EXPECT_EQ(maximum, c.maximum) << c.n;
        EXPECT_EQ(failed, c.failed) << c.n;
    }
}

TEST_F(ScintagTest, WriterHeaderAndPointLines) {
    std::vector<double> y(4001, 40000.0);
    y[0] = 1234.5;
    StorePoints({}, y);
    s.hasFullX = false;
    s.hasXRange = true;
    s.startX = 5;
    s.stepX = 0.02;
    s.endX = 85;
    s.dataTitle = "Quartz, 30 kV";
    const auto lines = CrLfLines(WriteBytes(mnuSaveScintag_Click));
    ASSERT_EQ(lines.size(), 7u + 4001u);
    const std::vector<std::string> header = {
        "Quartz, 30 kV",
        "   5.0000000  85.0000000   0.0200000 10.00000000  0.00000000  1.54059994",
        "    4001       0       0",
        "  12  18  26",
        "  17  53  14",
        "    4451   39990  40000.",
        "   0   0   0   0   0   0   0   0   0   0   0   0"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), header);
    EXPECT_EQ(lines[7], "   5.00000   1235.     35.");
    EXPECT_EQ(lines.back(), "  85.00000  40000.    200.");
    EXPECT_TRUE(PadHas("The average value of intensity is " +
                       NumberText((1234.5 + 4000 * 40000.0) / 4001)));
    EXPECT_TRUE(PadHas("The maximum value of intensity is 40000"));
    EXPECT_EQ(CrLfLines(w.pad()).end()[-2],
              "A Scintag file type written; some of the fields are default - date, "
              "wavelength...");
}

TEST_F(ScintagTest, WriterFieldsOfOnePoint) {
    StorePoints({12.34567}, {1234.5}, {35.13});
    const auto lines = CrLfLines(WriteBytes(mnuSaveScintag_Click));
    EXPECT_EQ(lines[7], "  12.34567   1235.     35.");
    // Without a known range the X values give it; a single point has no step.
    EXPECT_EQ(lines[1].substr(0, 36), "  12.3456700  12.3456700   0.0000000");
}

TEST_F(ScintagTest, WriterRangeFromTheXValuesWhenTheStoreHasNone) {
    StorePoints({10, 10.05, 10.1}, {0, 0, 0});
    s.startX = 99;  // stale values of an earlier pattern
    s.stepX = 9;
    s.endX = 999;
    const auto lines = CrLfLines(WriteBytes(mnuSaveScintag_Click));
    EXPECT_EQ(lines[1].substr(0, 36), "  10.0000000  10.1000000   0.0500000");
    // A mean of 0 leaves its field blank.
    EXPECT_EQ(lines[5], "    4451               .");
}

TEST_F(ScintagTest, AStoreWithoutPointsIsNotWritten) {
    StorePoints({}, {});
    w.messages.answer(MsgAnswer::Ok);
    mnuSaveScintag_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(CrLfLines(w.pad()).back(), "I don't have any data...");
    EXPECT_TRUE(w.files.shown.empty());
}

TEST_F(ScintagTest, ReaderTakesHeaderAndTriples) {
    const std::string file =
        "Corundum\r\n  5.0 5.04 0.02 10 0 1.54\r\n 3 0 0\r\n 12 18 26\r\n 17 53 14\r\n"
        " 4451 100 300.\r\n 0 0 0\r\n 5.00 100. 10.\r\n 5.02 300 17.3\r\n 5.04 200 14\r\n";
    const auto pad = Read(mnuScintag_Click, file);
    EXPECT_EQ(s.dataTitle, "Corundum");
    EXPECT_EQ(s.nrPoints, 3);
    EXPECT_EQ(s.xData, (std::vector<double>{0, 5, 5.02, 5.04}));
    EXPECT_EQ(s.yData, (std::vector<double>{0, 100, 300, 200}));
    EXPECT_EQ(s.esdData, (std::vector<double>{0, 10, 17.3, 14}));
    EXPECT_TRUE(s.hasXRange && s.hasY && s.hasEsd && s.hasFullX);
    const std::vector<std::string> want = {
        kSeparatorLine,
        "Reading data file in Scintag format.",
        "Some of the fields in the header will be neglected (date, time, WL ratio...).",
        "The filename is " + w.ws.chosen.inputFileName,
        "This file has 10 lines. You should have 3 data points.",
        "0 line(s) will be ignored.",
        "Reading some info from header.",
        "Domain in header ; start, step, end :5, 0.02, 5.04",
        "Done...",
        NowText(w.ws)};
    EXPECT_EQ(pad, want);
}

TEST_F(ScintagTest, ReaderFailures) {
    struct Case {
        const char* file;
        std::int32_t nrPoints;  // after the error
        const char* cause;
    };
    const Case cases[] = {
        {"t\r\n5 6\r\n", 9, "Input past end of file (reading stopped in line 2)"},  // header ends
        {"t\r\n5 6 1 0 0 0\r\n -2\r\n\r\n\r\n\r\n\r\n5 1 1\r\n", 9,
         "Subscript out of range (reading stopped in line 8)"},  // negative count
        {"t\r\n5 6 1 0 0 0\r\n 99999999999\r\n\r\n\r\n\r\n\r\n5 1 1\r\n", 9,
         "Overflow (reading stopped in line 3)"},  // beyond 32 bits
        {"t\r\n5 6 1 0 0 0\r\n 5 0 0\r\n\r\n\r\n\r\n\r\n5 1 1\r\n6 2 1\r\n", 2,
         "Input past end of file (reading stopped in line 9)"},  // short file
    };
    for (const Case& c : cases) {
        StorePoints({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        const auto pad = Read(mnuScintag_Click, c.file);
        EXPECT_EQ(pad.end()[-2], "An error has occured.") << c.file;
        EXPECT_EQ(pad.back(), std::string("The cause: ") + c.cause) << c.file;
        EXPECT_TRUE(NoFlags()) << c.file;
        EXPECT_EQ(s.nrPoints, c.nrPoints) << c.file;
    }
    EXPECT_EQ(s.yData[2], 2);
}

TEST_F(ScintagTest, AHeaderWithoutAStepGivesNoRange) {
    Read(mnuScintag_Click, "t\r\n5 5 0 0 0 0\r\n 1 0 0\r\n\r\n\r\n\r\n\r\n5 100 10\r\n");
    EXPECT_EQ(s.nrPoints, 1);
    EXPECT_TRUE(s.hasY && s.hasFullX && s.hasEsd);
    EXPECT_FALSE(s.hasXRange);
}

TEST_F(ScintagTest, WithoutHeaderTheLinesBeforeTheLastAreTriples) {
    std::string file;
    for (int i = 1; i <= 101; ++i)
        file += std::to_string(i) + " " + std::to_string(10 * i) + " 1\r\n";
    StorePoints({1}, {1});
    s.startX = 3;
    s.stepX = 0.5;
    w.ws.pattern.readerOptions.noHeader = true;
    Read(mnuScintag_Click, file);
    EXPECT_EQ(s.nrPoints, 100);
    EXPECT_EQ(s.xData[100], 100);
    EXPECT_EQ(s.yData[1], 10);
    EXPECT_EQ(s.startX, 3);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_TRUE(PadHas("No header definition: the maximum data points is 100"));
}

TEST_F(ScintagTest, WrittenFilesReadBack) {
    for (int n : {1, 7, 8, 9, 25, 32700}) {
        std::vector<double> x, esd;
        std::vector<double> y = test::Counts(static_cast<std::size_t>(n));
        y.back() = 12345678;  // counts that fill their fields
        y.front() = 1000000;
        for (int i = 1; i <= n; ++i) {
            x.push_back(4.5 + 0.0123456 * i);
            esd.push_back(std::sqrt(y[static_cast<std::size_t>(i - 1)]));
        }
        StorePoints(x, y, esd);
        s.hasXRange = true;
        s.startX = 4.5;
        s.stepX = 0.0123456;
        s.endX = 4.5 + 0.0123456 * (n - 1);
        s.dataTitle = "sample " + std::to_string(n);
        WriteBytes(mnuSaveScintag_Click);
        const auto pad = ReadFile(mnuScintag_Click, dir.file("out.dat"));
        ASSERT_EQ(s.nrPoints, n);
        EXPECT_EQ(pad[4], "This file has " + std::to_string(n + 7) + " lines. You should have " +
                              std::to_string(n) + " data points.");
        EXPECT_EQ(s.dataTitle, "sample " + std::to_string(n));
        EXPECT_EQ(s.startX, 4.5);
        EXPECT_EQ(s.stepX, 0.0123456);
        EXPECT_TRUE(s.hasXRange && s.hasY && s.hasEsd && s.hasFullX);
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            ASSERT_NEAR(s.xData[k + 1], std::round(x[k] * 1e5) / 1e5, 1e-9) << n << ", " << i;
            ASSERT_EQ(s.yData[k + 1], y[k]) << n << ", " << i;
            ASSERT_EQ(s.esdData[k + 1], std::round(esd[k])) << n << ", " << i;
        }
    }
}

}  // namespace
}  // namespace orvel
