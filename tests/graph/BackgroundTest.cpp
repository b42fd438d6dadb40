/*
 * Checks the two ways of finding a curve's background: from samples at a fixed interval, and from
 * a polynomial through points the user picks. Both read the active curve's column, write the
 * background to column 5 and the curve minus background to column 4, and their commands set
 * backgroundReady on success. Tests fill the two result columns with a mark first, so that a run
 * that ends early can be shown to have written nothing. In manual mode a scripted view takes the
 * place of the graph window: the command waits on it, and each wait replays one queued step.
 */
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/Background.h"
#include "graph/CurveFixture.h"
#include "graph/GraphCurves.h"
#include "graph/Treatment.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CurvesOf;
using test::ScriptedWorld;

// Columns 4 and 5 filled with a value no treatment writes, to see which points a run wrote.
void MarkResultColumns(GraphCurves& c) {
    c.yColumns[4].assign(c.yColumns[4].size(), 777.0f);
    c.yColumns[5].assign(c.yColumns[5].size(), 777.0f);
}

// One changed value in either column, point 0 included, is enough for false. So false means that
// something was written, not that every point was.
bool ResultColumnsUntouched(GraphCurves& c) {
    for (std::int32_t i = 0; i <= c.n; ++i)
        if (c.y(4, i) != 777.0f || c.y(5, i) != 777.0f) return false;
    return true;
}

// ---- Automatic mode ---------------------------------------------------------------------------

TEST(AutomaticBackground, HundredPointsAtIntervalTwenty) {
    // Samples at points 2, 22, 42, 62 and 82; the lines between them reach points 2..81; point 1
    // and points 82..100 keep the curve's own values, here a bump the samples do not see.
    GraphCurves c = CurvesOf(10, 0.1, 100, [](double x) { return 3 * x; });
    // Points 85 to 95 lie past the last line, which ends at 81, so the bump goes into column 5 and
    // column 4 stays 0 there.
    for (std::int32_t i = 85; i <= 95; ++i)
        c.y(1, i) += 50;
    MarkResultColumns(c);
    // On a straight line a sample equals the mean of itself and its two neighbours, so even 25
    // sweeps leave the samples where they are.
    AutomaticBackground(c, 1, 20, 0.3f, 25);
    for (std::int32_t i = 1; i <= 100; ++i) {
        EXPECT_NEAR(c.y(5, i), c.y(1, i), 1e-3) << i;
        EXPECT_NEAR(c.y(4, i), 0, 1e-3) << i;  // written at every point
    }
    EXPECT_EQ(c.y(5, 0), 777.0f);
}

TEST(AutomaticBackground, OnlyTheInnerSamplesAreClipped) {
    // Samples 3 and 4 (points 42 and 62) stand far above a flat curve.
    GraphCurves c = CurvesOf(10, 0.1, 100, [](double) { return 10.0; });
    // With an interval of 20, point 42 is the third sample and has neighbours on both sides; point
    // 2 is the first and has only one.
    c.y(1, 42) = 100;
    c.y(1, 2) = 100;  // sample 1 is never clipped
    AutomaticBackground(c, 1, 20, 0.3f, 1);
    EXPECT_FLOAT_EQ(c.y(5, 2), 100);
    EXPECT_FLOAT_EQ(c.y(5, 42), 40);  // (10 + 100 + 10) / 3
    EXPECT_FLOAT_EQ(c.y(5, 32), 25);  // halfway on the line from 10 to 40
    EXPECT_FLOAT_EQ(c.y(4, 42), 60);
    // Halfway from 100 at point 2 to 10 at point 22. Sample 2 stays at 10 because a sweep lowers
    // samples and does not raise them, and the mean around it is far above 10.
    EXPECT_FLOAT_EQ(c.y(5, 12), 55);

    // Once clipped its threshold is 0: each further sweep lowers it while it is at or above
    // the mean of itself and its neighbours.
    for (const auto& [iterations, expected] :
         std::vector<std::pair<std::int16_t, float>>{{2, 20.0f}, {3, 40.0f / 3}}) {
        // Sweep by sweep point 42 goes from 100 to 40, then to (10 + 40 + 10) / 3 = 20, then to
        // (10 + 20 + 10) / 3 = 13.33.
        GraphCurves d = CurvesOf(10, 0.1, 100, [](double) { return 10.0; });
        d.y(1, 42) = 100;
        AutomaticBackground(d, 1, 20, 0.3f, iterations);
        EXPECT_NEAR(d.y(5, 42), expected, 1e-5) << iterations;
    }
}

TEST(AutomaticBackground, TheLastSampleIsWrittenWhenNoLineReachesIt) {
    // N − 2 a multiple of e: the last sample stands at point N − e, before the end points.
    GraphCurves c = CurvesOf(10, 0.1, 102, [](double x) { return x * x; });
    MarkResultColumns(c);
    AutomaticBackground(c, 1, 20, 0.3f, 5);
    // With 102 points the samples are 2, 22, 42, 62 and 82, and the lines fill 2 to 81. Point 82
    // needs a write of its own; without it the loop below would find the mark there.
    EXPECT_FLOAT_EQ(c.y(5, 82), c.y(1, 82));
    EXPECT_FLOAT_EQ(c.y(4, 82), 0);
    for (std::int32_t i = 1; i <= 102; ++i)
        EXPECT_NE(c.y(4, i), 777.0f) << i;
}

TEST(AutomaticBackground, TheActiveCurveIsTheInput) {
    GraphCurves c = CurvesOf(10, 0.1, 100, [](double) { return 1000.0; });
    // There are 101 values because points count from 1 and index 0 is kept as well. The 5 against
    // the 1000 of column 1 shows which column was read.
    c.yColumns[2] = std::vector<float>(101, 5.0f);
    AutomaticBackground(c, SubsetColumn(kSubsetSmoothed), 20, 0.3f, 25);
    EXPECT_FLOAT_EQ(c.y(5, 50), 5);
    EXPECT_FLOAT_EQ(c.y(4, 50), 0);
}

TEST(AutomaticBackground, Dialogue) {
    // The answers stop at the first one refused, so a short list is a dialogue that ended early.
    // The interval is checked as typed: 4.6 and 50.4 are refused although they would round to 5
    // and 50. In the last case all three answers are in range, but 10 points are too few for an
    // interval of 20.
    struct Case {
        std::vector<std::string> answers;
        bool written;
        std::int32_t points = 100;
    };
    const Case cases[] = {
        {{"20", "0.3", "25"}, true},
        {{"5", "0.1", "1"}, true},
        {{"50", "3", "100"}, true},
        {{"4.6"}, false},
        {{"5.4", "0.3", "25"}, true},
        {{"4"}, false},
        {{"51"}, false},
        {{"50.4"}, false},
        {{"20", "0.05"}, false},
        {{"20", "3.5"}, false},
        {{"20", "0.3", "0"}, false},
        {{"20", "0.3", "101"}, false},
        {{""}, false},
        {{"20", "abc"}, false},
        {{"20", "0.3", "25"}, false, 10},  // fewer points than the interval
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answers.front() + " / " + k.answers.back());
        ScriptedWorld world;
        // Marks the notice as already shown, so that no message is expected in these cases.
        world.ws.noticesShown.insert("mnuBackgroundAutomatic");
        GraphCurves c = CurvesOf(10, 0.1, k.points, [](double x) { return x; });
        MarkResultColumns(c);
        for (const std::string& a : k.answers)
            world.input.answer(a);
        EXPECT_EQ(mnuBackgroundAutomatic_Click(world.ws, c, kSubsetRaw), k.written);
        EXPECT_EQ(c.backgroundReady, k.written);
        EXPECT_EQ(ResultColumnsUntouched(c), !k.written);
        EXPECT_TRUE(world.messages.shown.empty());
    }
}

TEST(AutomaticBackground, TheNoticeComesOncePerRunAndEitherButtonGoesOn) {
    ScriptedWorld world;
    GraphCurves c = CurvesOf(10, 0.1, 100, [](double x) { return x; });
    world.messages.answer(MsgAnswer::Cancel);
    for (const char* a : {"20", "0.3", "25", "20", "0.3", "25"})
        world.input.answer(a);
    EXPECT_TRUE(mnuBackgroundAutomatic_Click(world.ws, c, kSubsetRaw));
    EXPECT_TRUE(mnuBackgroundAutomatic_Click(world.ws, c, kSubsetRaw));
    ASSERT_EQ(world.messages.shown.size(), 1u);
    const MessageRequest& notice = world.messages.shown[0];
    EXPECT_EQ(notice.title, "Orvel v3.beta - background");
    EXPECT_EQ(notice.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(
        notice.text.rfind("This procedure is based on the method of Sonneveld and Visser - ", 0),
        0u);
    EXPECT_NE(notice.text.find(".\r\n You have to input the sampling interval (usually 20) and a "
                               "broadening coefficient (usually 0.3).  These values should be "
                               "changed to fit your data"),
              std::string::npos);
    const char* prompts[][2] = {{"enter the sampling interval <5, 50>", "20"},
                                {"enter the curvature constant <0.1, 3>", "0.3"},
                                {"enter the number of iterations <1, 100>", "25"}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(world.input.asked[k].prompt, prompts[k][0]);
        EXPECT_EQ(world.input.asked[k].defaultAnswer, prompts[k][1]);
        EXPECT_EQ(world.input.asked[k].title, "Orvel v3.beta");
    }
}

// ---- Manual mode ------------------------------------------------------------------------------

// The graph window's picking state as a script: each wait takes the next step.
class ScriptedPicking : public BackgroundPickingView {
  public:
    struct Step {
        enum Kind { SetPoint, Done, Close } kind;
        long long index = 0;  // from 0, for SetPoint
    };

    ScriptedPicking(Context& ctx, GraphCurves& curves) : ctx_(ctx), curves_(curves) {}

    void setPickingMenus(bool on) override { picking = on; }
    void setSetPointCaption(const std::string& caption) override { captions.push_back(caption); }
    void setPointCursor(bool on) override { cursor = on; }
    // Plays the window's event loop: it performs the click itself, then returns true so that the
    // command can go on with the state the click left on the curve. False means that the window
    // was closed.
    bool waitForPick() override {
        EXPECT_TRUE(picking);  // the menus are disabled while points are picked
        EXPECT_TRUE(cursor);
        ++waits;
        // An exhausted script fails the test and answers as a closed window would, so a command
        // that waits too often can end instead of looping.
        if (steps.empty()) {
            ADD_FAILURE() << "unexpected wait";
            return false;
        }
        const Step s = steps.front();
        steps.pop_front();
        switch (s.kind) {
            case Step::SetPoint:
                index_ = s.index;
                mnuSetPoint_Click(curves_);
                return true;
            case Step::Done:
                mnuSelectDone_Click(ctx_, curves_);
                return true;
            case Step::Close:
                return false;
        }
        return false;
    }
    // Counts from 0 while curve points count from 1: pick(19) is point 20.
    long long cursorPointIndex() override { return index_; }

    void pick(long long index) { steps.push_back({Step::SetPoint, index}); }
    void done() { steps.push_back({Step::Done}); }
    void close() { steps.push_back({Step::Close}); }

    std::deque<Step> steps;
    std::vector<std::string> captions;
    bool picking = false;
    bool cursor = false;
    int waits = 0;

  private:
    Context& ctx_;
    GraphCurves& curves_;
    long long index_ = -1;
};

// view keeps references to world.ws and curves, so both are declared before it. A test may assign
// a new curve to curves, since the object itself stays the same.
struct ManualRun {
    ScriptedWorld world;
    GraphCurves curves = CurvesOf(10, 0.1, 200, [](double x) { return 1000 + x; });
    ScriptedPicking view{world.ws, curves};

    ManualRun() { MarkResultColumns(curves); }
    bool run(const std::string& degree, int subset = kSubsetRaw) {
        world.input.answer(degree);
        return mnuBackgroundManual_Click(world.ws, curves, subset, view);
    }
    // The picking state is left on every way out.
    void expectRestored() {
        // The empty step list checked below shows that the command waited for each queued step and
        // did not stop early.
        EXPECT_FALSE(view.picking);
        EXPECT_FALSE(view.cursor);
        EXPECT_FALSE(curves.pickDone);
        EXPECT_FALSE(curves.pickPointRequested);
        EXPECT_TRUE(view.steps.empty());
    }
};

TEST(ManualBackground, AStraightLineThroughTwoPointsOfTheActiveCurve) {
    ManualRun r;
    // The smoothed curve is active: the picked intensities are its own.
    for (std::int32_t i = 1; i <= 200; ++i)
        r.curves.y(2, i) = 5 + 2 * r.curves.x(1, i) + (i == 120 ? 40.0f : 0.0f);
    // Points 20 and 160 avoid the bump at 120, so the fitted line is 5 + 2x and the 40 counts
    // remain in column 4.
    r.view.pick(19);  // point 20
    r.view.pick(159);
    r.view.done();
    ASSERT_TRUE(r.run("1", kSubsetSmoothed));
    r.expectRestored();
    EXPECT_TRUE(r.curves.backgroundReady);
    for (std::int32_t i = 1; i <= 200; ++i) {
        EXPECT_NEAR(r.curves.y(5, i), 5 + 2 * r.curves.x(1, i), 1e-3) << i;
        EXPECT_FLOAT_EQ(r.curves.y(4, i), r.curves.y(2, i) - r.curves.y(5, i)) << i;
    }
    EXPECT_NEAR(r.curves.y(4, 120), 40, 1e-3);
    // The caption names the point to be picked next, so two picks give three captions.
    EXPECT_EQ(r.view.captions,
              (std::vector<std::string>{"&Set point: 1 <ALT+S>", "&Set point: 2 <ALT+S>",
                                        "&Set point: 3 <ALT+S>"}));
    ASSERT_EQ(r.world.input.asked.size(), 1u);
    const InputRequest& ask = r.world.input.asked[0];
    EXPECT_EQ(ask.title, "Orvel v3.beta - Background");
    EXPECT_EQ(ask.defaultAnswer, "3");
    EXPECT_EQ(ask.prompt,
              "Input the degree of the interpolation polynomial to be used (1-9)\r\nLater, you "
              "have to select the points on the graph (max. 100). At least n+1 points are "
              "required, where n is the polynomial degree.\r\nClick on <Done> when finished.");
}

TEST(ManualBackground, TheHundredthPointEndsThePicking) {
    ManualRun r;
    // Indices 0, 2, ... 198 are points 1 to 199. Point 200 is checked beyond the last pick; a
    // cubic reproduces the straight curve there too.
    for (long long k = 0; k < 100; ++k)
        r.view.pick(2 * k);
    ASSERT_TRUE(r.run("3"));  // no further wait: the script would fail it
    r.expectRestored();
    EXPECT_EQ(r.view.waits, 100);
    EXPECT_EQ(r.view.captions.back(), "&Set point: 101 <ALT+S>");
    for (std::int32_t i : {1, 100, 200})
        EXPECT_NEAR(r.curves.y(5, i), r.curves.y(1, i), 0.01) << i;
}

TEST(ManualBackground, APointOutsideTheCurveIsIgnored) {
    ManualRun r;
    r.view.pick(-1);   // nothing under the cursor
    r.view.pick(200);  // point 201 of 200
    r.view.pick(0);
    r.view.pick(199);
    r.view.done();
    ASSERT_TRUE(r.run("1"));
    r.expectRestored();
    // Of the four picks only two count: there are captions for points 1, 2 and 3, and none for the
    // ignored picks.
    EXPECT_EQ(r.view.captions.size(), 3u);
    EXPECT_NEAR(r.curves.y(5, 100), r.curves.y(1, 100), 1e-3);
}

TEST(ManualBackground, EveryOtherWayOutChangesNothingAndRestoresTheMenus) {
    // Degree n needs n + 1 points, so two are too few for degree 2. The same point twice passes
    // that count for degree 1, but equal abscissas make the equations singular, and the inversion
    // reports it.
    struct Case {
        const char* name;
        std::string degree;
        bool picking;                  // the degree is accepted
        std::vector<long long> picks;  // then Done, or Close when closing
        bool closing;
        std::string message;
    };
    const Case cases[] = {
        {"degree 0", "0", false, {}, false, ""},
        {"degree 10", "10", false, {}, false, ""},
        {"degree 0.4", "0.4", false, {}, false, ""},
        {"empty degree", "", false, {}, false, ""},
        {"degree not a number", "three", false, {}, false, ""},
        {"two points for a parabola",
         "2",
         true,
         {10, 20},
         false,
         "not enough data points...try again"},
        {"no point", "1", true, {}, false, "not enough data points...try again"},
        {"one point twice", "1", true, {10, 10}, false, "Error in the Inverse routine..."},
        {"window closed", "1", true, {10, 20}, true, ""},
        {"window closed at once", "3", true, {}, true, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ManualRun r;
        for (long long p : k.picks)
            r.view.pick(p);
        // With a refused degree no step is queued, because the command ends before its first wait
        // and expectRestored demands an empty script.
        if (k.picking) {
            if (k.closing)
                r.view.close();
            else
                r.view.done();
        }
        if (!k.message.empty()) r.world.messages.answer(MsgAnswer::Ok);
        EXPECT_FALSE(r.run(k.degree));
        r.expectRestored();
        EXPECT_FALSE(r.curves.backgroundReady);
        EXPECT_TRUE(ResultColumnsUntouched(r.curves));
        if (k.message.empty()) {
            EXPECT_TRUE(r.world.messages.shown.empty());
        } else {
            ASSERT_EQ(r.world.messages.shown.size(), 1u);
            EXPECT_EQ(r.world.messages.shown[0].text, k.message);
            EXPECT_FALSE(r.world.messages.shown[0].title.has_value());
        }
    }
}

TEST(ManualBackground, HighDegreesAtHighAnglesKeepTheirPrecision) {
    // A smooth background from 60° to 150°, picked at 30 points: in powers of the raw 2θ the
    // normal equations of degree 7 to 9 lose every digit (off by hundreds of counts).
    const auto background = [](double x) { return 200 + 800 * std::exp(-x / 25) + 0.01 * x * x; };
    for (const char* degree : {"7", "9"}) {
        SCOPED_TRACE(degree);
        ManualRun r;
        r.curves = CurvesOf(60, 0.05, 1801, background);
        // Integer division spreads the picks over the whole curve: k = 1 gives 62 and k = 29 gives
        // 1800, the last of 1801 points.
        for (long long k = 0; k < 30; ++k)
            r.view.pick(k * 1800 / 29);
        r.view.done();
        ASSERT_TRUE(r.run(degree));
        for (std::int32_t i = 1; i <= r.curves.n; ++i)
            ASSERT_NEAR(r.curves.y(5, i), background(r.curves.x(1, i)), 0.05) << i;
    }
}

TEST(ManualBackground, ThePolynomialIsSummedFromTheConstantTermUp) {
    GraphCurves c = CurvesOf(2, 1, 3, [](double) { return 100.0; });
    // The coefficients start with the constant. At x = 2 the sum is 1 - 2 · 2 + 0.5 · 4 = -1; at x
    // = 4 it is 1, which leaves 100 - 1 = 99 in column 4.
    PolynomialBackground(c, 1, 2, Vector{1, -2, 0.5});
    EXPECT_FLOAT_EQ(c.y(5, 1), 1 - 4 + 2);
    EXPECT_FLOAT_EQ(c.y(5, 3), 1 - 8 + 8);
    EXPECT_FLOAT_EQ(c.y(4, 3), 99);
}

}  // namespace
}  // namespace orvel
