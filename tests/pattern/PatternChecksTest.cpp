/*
 * Exercises the check that prepares a pattern store for use, then the commands that swap X and Y
 * and that cut the scan to an interval. The check refuses a store without intensities, asks for a
 * start and step when the range is missing, computes X from a range and fills in deviations that
 * were not read from a file. Points are numbered from 1, with slot 0 of the arrays unused, and
 * flags in the store tell which of its parts are valid. Replies are queued before a call in the
 * order in which it will ask.
 */
#include "pattern/PatternChecks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::ScriptedWorld;

constexpr const char* kRangeBox =
    "I don't have the x data range. You have to enter the start 2 theta value and step.";
constexpr const char* kTrapLine =
    "An error occured in CheckData routine. Have you inserted good values ?";

struct CheckTest : ::testing::Test {
    ScriptedWorld w;
    // Refers into w, so w must be declared before it.
    PatternStore& s = w.ws.pattern.store;

    // Intensities only, as a Y reader leaves them, over the X of an earlier pattern.
    void YOnly(std::vector<double> y, std::vector<double> staleX = {}) {
        // The stale X values are put in place without setting hasFullX or hasXRange: the check may
        // take defaults from them but must not accept them as X. Without stale values xData has
        // not even its slot 0.
        s = PatternStore{};
        s.yData = {0};
        s.yData.insert(s.yData.end(), y.begin(), y.end());
        s.nrPoints = static_cast<std::int32_t>(y.size());
        if (!staleX.empty()) {
            s.xData = {0};
            s.xData.insert(s.xData.end(), staleX.begin(), staleX.end());
        }
        s.hasY = true;
    }
};

TEST_F(CheckTest, RefusesAStoreWithoutIntensities) {
    w.messages.answer(MsgAnswer::Ok);
    EXPECT_FALSE(verificadate(w.ws, w.ws.pattern, false, false, true));
    EXPECT_EQ(w.pad(), "I don't have any data...\r\n");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text,
              "I don't have any data. Read a data file and then try again.");
    EXPECT_EQ(w.messages.shown[0].title, std::optional<std::string>(kProgramTitle));
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::Ok);
}

TEST_F(CheckTest, AsksForTheRangeWithDefaultsFromTheFirstTwoX) {
    // The difference 0.02456 is cut, not rounded, to 0.0245. The two values of 99 would show up in
    // the defaults if more than the first two X were used.
    YOnly({1, 2, 3, 4}, {10.00, 10.02456, 99, 99});
    w.messages.answer(MsgAnswer::Ok);
    w.input.answer("20.1234567890123456");
    w.input.answer(" 0.02 ");
    // The first flag asks for a range and the second for X values. The end follows from four
    // points: the start plus three steps.
    EXPECT_TRUE(CheckData(w.ws, w.ws.pattern, true, false, true));
    ASSERT_EQ(w.input.asked.size(), 2u);
    EXPECT_EQ(w.input.asked[0].prompt, "Enter initial 2 theta");
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "10");
    EXPECT_EQ(w.input.asked[1].prompt, "Enter step 2 theta");
    EXPECT_EQ(w.input.asked[1].defaultAnswer, "0.0245");
    EXPECT_EQ(w.input.asked[1].title, std::optional<std::string>(kProgramTitle));
    EXPECT_EQ(w.messages.shown[0].text, kRangeBox);
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(s.startX, 20.1234567890123);  // 15 significant digits kept
    EXPECT_EQ(s.stepX, 0.02);
    EXPECT_DOUBLE_EQ(s.endX, 20.1234567890123 + 3 * 0.02);
    EXPECT_TRUE(s.hasXRange);
    // Typing a range does not turn the stale X into valid ones.
    EXPECT_FALSE(s.hasFullX);
    EXPECT_EQ(CrLfLines(w.pad()), std::vector<std::string>{"I don't have the X data range."});
}

// The default step is cut to four decimals from the difference of the X values as the text rules
// print them, not from their binary difference (10.02 - 10 is 0.0199999999999996 in binary).
TEST_F(CheckTest, TheDefaultStepIsCutFromTheDifferenceOfThePrintedX) {
    struct Case {
        double x1, x2;
        const char* step;
    };
    // 0.00999 becomes 0.0099, which rounding would make 0.01. For 0.1 and 0.3 the binary
    // difference lies just below 0.2 and would be cut to 0.1999. A step below four decimals, such
    // as 0.00001, becomes 0.
    const Case cases[] = {
        {10, 10.02, "0.02"},
        {10.00, 10.02456, "0.0245"},
        {59.98, 60, "0.02"},
        {10.02, 10, "-0.02"},  // descending
        {5, 5.00999, "0.0099"},
        {0.1, 0.3, "0.2"},
        {1e-5, 2e-5, "0"},
        {123456.789, 123456.8, "0.011"},
        {1e20, 1e20 + 5e6, "5000000"},
        {1e40, 2e40, "1E+40"},  // too large for the decimal difference: the binary one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        YOnly({1, 2, 3}, {c.x1, c.x2, 99});
        // The world is shared by the cases, so the earlier questions are dropped to keep the step
        // question at index 1.
        w.input.asked.clear();
        w.messages.answer(MsgAnswer::Ok);
        w.input.answer("5");
        w.input.answer("0.02");
        EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, true, false, true));
        ASSERT_EQ(w.input.asked.size(), 2u);
        EXPECT_EQ(w.input.asked[1].defaultAnswer, c.step);
    }
}

TEST_F(CheckTest, RangeAnswersThatCannotServe) {
    struct Case {
        const char* start;
        const char* step;
        bool ok;
    };
    // A step of 0 and a negative start are refused, while a negative step, for a descending scan,
    // is accepted.
    const Case cases[] = {{"0", "0", false}, {"-1", "0.02", false}, {"0", "-0.02", true}};
    for (const Case& c : cases) {
        w.messages.shown.clear();
        YOnly({1, 2}, {1, 2});
        w.messages.answer(MsgAnswer::Ok);
        w.input.answer(c.start);
        w.input.answer(c.step);
        // A refusal opens a second box, which needs a reply of its own.
        if (!c.ok) w.messages.answer(MsgAnswer::Ok);
        EXPECT_EQ(verificadate(w.ws, w.ws.pattern, true, false, true), c.ok)
            << c.start << " " << c.step;
        EXPECT_EQ(s.hasXRange, c.ok);
        EXPECT_EQ(s.startX, std::stod(c.start));  // typed values stay even when refused
        if (!c.ok) {
            EXPECT_EQ(w.messages.shown.back().text, "Incorrect values");
            EXPECT_FALSE(w.messages.shown.back().title.has_value());
        }
    }
}

TEST_F(CheckTest, CancelAndUnusableAnswersEndTheCheck) {
    YOnly({1, 2}, {1, 2});
    w.messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(verificadate(w.ws, w.ws.pattern, true, false, true));
    EXPECT_TRUE(w.input.asked.empty());

    // One store serves the three answers: a failed check leaves it without a range, so the next
    // round asks again. 1e999 is a number in form but too large for a double. The start answer
    // alone is queued because the step is not asked for after a bad start.
    for (const char* answer : {"", "abc", "1e999"}) {
        w.messages.answer(MsgAnswer::Ok);
        w.input.answer(answer);
        EXPECT_FALSE(verificadate(w.ws, w.ws.pattern, true, false, true)) << answer;
        EXPECT_EQ(CrLfLines(w.pad()).back(), kTrapLine);
    }
}

TEST_F(CheckTest, WithoutTwoXTheRangeIsAskedWithFixedDefaults) {
    YOnly({1, 2, 3});  // no earlier pattern sized xData
    w.messages.answer(MsgAnswer::Ok);
    w.input.answer("10");
    w.input.answer("0.05");
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, true, false, true));
    ASSERT_EQ(w.input.asked.size(), 2u);
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "0");
    EXPECT_EQ(w.input.asked[1].defaultAnswer, "0.02");
    EXPECT_TRUE(s.hasXRange);
    EXPECT_DOUBLE_EQ(s.endX, 10.1);
}

TEST_F(CheckTest, ComputesXFromAKnownRangeEveryTime) {
    YOnly({1, 2, 3});
    s.startX = 10;
    s.stepX = 0.5;
    s.hasXRange = true;
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, false, true, true));
    EXPECT_EQ(s.xData, (std::vector<double>{0, 10, 10.5, 11}));
    // X computed from a range is not marked as full, so the next check computes it again and picks
    // up the changed start.
    EXPECT_FALSE(s.hasFullX);
    EXPECT_EQ(CrLfLines(w.pad()), std::vector<std::string>{"Computing X values..."});
    s.startX = 20;
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, false, true, true));
    EXPECT_EQ(s.xData[1], 20);
}

TEST_F(CheckTest, WithoutRangeAsksWithFixedDefaultsAndKeepsTheX) {
    YOnly({1, 2, 3}, {7, 8, 9});
    w.messages.answer(MsgAnswer::Ok);
    w.input.answer("5");
    w.input.answer("0.02");
    // When X values are wanted, the defaults are fixed and the stale 7 and 8 are ignored. The
    // typed values fill xData, three points ending at 5 + 2 * 0.02, but are not kept as a range,
    // which is why the second check below asks again.
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, false, true, true));
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "0");
    EXPECT_EQ(w.input.asked[1].defaultAnswer, "0.02");
    EXPECT_TRUE(s.hasFullX);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_DOUBLE_EQ(s.xData[3], 5.04);
    EXPECT_DOUBLE_EQ(s.endX, 5.04);
    EXPECT_EQ(CrLfLines(w.pad()), std::vector<std::string>{"I don't have the X data range."});

    // The same store written with a range asks again, now from the computed X.
    w.messages.answer(MsgAnswer::Ok);
    w.input.answer("5");
    w.input.answer("0.02");
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, true, false, true));
    // The list of questions keeps growing, so those of the second check are at 2 and 3.
    EXPECT_EQ(w.input.asked[2].defaultAnswer, "5");
    EXPECT_EQ(w.input.asked[3].defaultAnswer, "0.02");
}

TEST_F(CheckTest, DeviationsFollowTheIntensitiesUnlessReadFromAFile) {
    // 400 gives its square root, 20. Zero and negative intensities give 0.1, so no deviation is
    // zero or undefined.
    YOnly({400, 0, -5, 2});
    s.hasFullX = true;
    s.xData = {0, 1, 2, 3, 4};
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, false, false, true));
    EXPECT_EQ(s.esdData, (std::vector<double>{0, 20, 0.1, 0.1, std::sqrt(2.0)}));
    // hasEsd is still false, so the deviations count as derived and must follow the new intensity:
    // 9 gives 3.
    s.yData[1] = 9;
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, false, false, true));
    EXPECT_EQ(s.esdData[1], 3);
    EXPECT_FALSE(s.hasEsd);

    s.esdData = {0, 7, 7, 7, 7};
    s.hasEsd = true;
    EXPECT_TRUE(verificadate(w.ws, w.ws.pattern, false, false, true));
    EXPECT_EQ(s.esdData, (std::vector<double>{0, 7, 7, 7, 7}));
}

// ---- Swap --------------------------------------------------------------------------------------

TEST_F(CheckTest, SwapExchangesXAndYAndTwiceRestoresThem) {
    YOnly({100, 200});
    s.xData = {0, 10, 20};
    s.hasFullX = true;
    s.startX = 10;
    s.stepX = 10;
    mnuSwap_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(s.xData, (std::vector<double>{0, 100, 200}));
    EXPECT_EQ(s.yData, (std::vector<double>{0, 10, 20}));
    // The swap leaves the range fields as they were, so startX no longer matches the first X,
    // which is now 100.
    EXPECT_EQ(s.startX, 10);
    const std::vector<std::string> want = {
        kSeparatorLine, "Swap X, Y data. This is a strange option for X ray diffraction data. ",
        "Done...", NowText(w.ws)};
    EXPECT_EQ(CrLfLines(w.pad()), want);
    mnuSwap_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(s.xData, (std::vector<double>{0, 10, 20}));
}

TEST_F(CheckTest, SwapOfAStoreWithoutXTakesXFromItsRange) {
    YOnly({100, 200});
    s.startX = 10;
    s.stepX = 1;
    s.hasXRange = true;
    mnuSwap_Click(w.ws, w.ws.pattern);
    // The check inside the swap first computes X as 10 and 11, and these then become the
    // intensities. Afterwards hasFullX is set, since the new X are the old intensities and can't
    // be recomputed from the range.
    EXPECT_EQ(s.yData, (std::vector<double>{0, 10, 11}));
    EXPECT_TRUE(s.hasFullX && s.hasY);
}

TEST_F(CheckTest, SwapStopsOnARefusedCheck) {
    w.messages.answer(MsgAnswer::Ok);
    // The store is empty, so the pad must end with the refusal of the check and nothing of the
    // swap after it.
    mnuSwap_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(CrLfLines(w.pad()).back(), "I don't have any data...");
}

// ---- Truncate ----------------------------------------------------------------------------------

struct TruncateTest : CheckTest {
    // 10 to 80 in steps of 0.02: 3501 points.
    void SetUp() override {
        s.nrPoints = 3501;
        s.xData.assign(3502, 0);
        s.yData.assign(3502, 0);
        for (int i = 1; i <= 3501; ++i) {
            s.xData[i] = 10 + (i - 1) * 0.02;
            // Each intensity equals its point number, so after a cut yData tells which original
            // point is in a slot.
            s.yData[i] = i;
        }
        s.startX = 10;
        s.stepX = 0.02;
        s.endX = 80;
        s.hasFullX = s.hasY = true;
    }
    void Answer(MsgAnswer go, std::vector<std::string> bounds) {
        w.messages.answer(go);
        for (auto& b : bounds)
            w.input.answer(b);
    }
};

TEST_F(TruncateTest, KeepsThePointsBetweenTheBounds) {
    Answer(MsgAnswer::Ok, {"20", "30"});
    mnuTruncate_Click(w.ws, w.ws.pattern);
    // 20 is point (20 - 10) / 0.02 + 1 = 501 and 30 is point 1001. Both bounds are kept, which
    // makes 501 points.
    EXPECT_EQ(s.nrPoints, 501);
    EXPECT_NEAR(s.startX, 20, 1e-9);
    EXPECT_NEAR(s.endX, 30, 1e-9);
    EXPECT_EQ(s.startX, s.xData[1]);
    EXPECT_EQ(s.endX, s.xData[501]);
    EXPECT_EQ(s.yData[1], 501);
    EXPECT_EQ(s.stepX, 0.02);
    // The kept points move to the front and nrPoints shrinks, but the arrays keep their size, so
    // the size must not be taken as the number of points.
    EXPECT_EQ(s.xData.size(), 3502u);
    EXPECT_TRUE(s.hasXRange);
    const std::vector<std::string> want = {
        kSeparatorLine, "Data truncated; kept only between 20 and 30", kSeparatorLine};
    EXPECT_EQ(CrLfLines(w.pad()), want);
    EXPECT_EQ(w.messages.shown[0].defaultButton, 2);
    EXPECT_EQ(w.input.asked[0].prompt, "Input initial 2theta you want to keep");
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "10");
    EXPECT_EQ(w.input.asked[1].defaultAnswer, "80");
}

TEST_F(TruncateTest, BoundsBeyondTheDataArePulledInAndOffPointBoundsGiveThePointsX) {
    // 0 is raised to the first X, 10. 10.031 lies between points 2 and 3, so the end becomes the X
    // of point 2, while the report still shows the bound as typed.
    Answer(MsgAnswer::Ok, {"0", "10.031"});
    mnuTruncate_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(s.nrPoints, 2);
    EXPECT_EQ(s.startX, 10);
    EXPECT_EQ(s.endX, s.xData[2]);
    EXPECT_NE(w.pad().find("kept only between 10 and 10.031"), std::string::npos);
}

TEST_F(TruncateTest, DeviationsReadFromTheFileMoveWithTheirPoints) {
    s.esdData.assign(3502, 0);
    for (int i = 1; i <= 3501; ++i)
        s.esdData[i] = 1000 + i;
    s.hasEsd = true;
    Answer(MsgAnswer::Ok, {"20", "30"});
    mnuTruncate_Click(w.ws, w.ws.pattern);
    // Point 501 carried 1501 and point 1001 carried 2001, so the deviations must shift by the same
    // 500 places as X and Y.
    EXPECT_EQ(s.esdData[1], 1501);
    EXPECT_EQ(s.esdData[501], 2001);
}

TEST_F(TruncateTest, EndsSilentlyWithTheStoreUnchanged) {
    struct Case {
        const char* name;
        MsgAnswer go;
        std::vector<std::string> bounds;
    };
    // The empty answer is queued alone because the second bound is not asked for after it.
    const Case cases[] = {
        {"cancel", MsgAnswer::Cancel, {}},
        {"bounds reversed", MsgAnswer::Ok, {"30", "20"}},
        {"empty answer", MsgAnswer::Ok, {""}},
        {"not a number", MsgAnswer::Ok, {"20", "x"}},
    };
    for (const Case& c : cases) {
        w.ws.pad.replace("");
        Answer(c.go, c.bounds);
        mnuTruncate_Click(w.ws, w.ws.pattern);
        EXPECT_EQ(w.pad(), "") << c.name;
        EXPECT_EQ(s.nrPoints, 3501) << c.name;
        EXPECT_EQ(s.startX, 10) << c.name;
        EXPECT_FALSE(s.hasXRange) << c.name;
    }
}

TEST_F(TruncateTest, AnIntervalBetweenTwoPointsChangesNothing) {
    // Both bounds lie between the points at 20 and 20.02. Unlike the silent endings above, this
    // case is reported, and the store is not emptied.
    Answer(MsgAnswer::Ok, {"20.001", "20.002"});
    mnuTruncate_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(s.nrPoints, 3501);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_EQ(CrLfLines(w.pad()),
              std::vector<std::string>{
                  "Nothing to keep between 20.001 and 20.002; the data are unchanged."});
}

}  // namespace
}  // namespace orvel
