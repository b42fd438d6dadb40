/*
 * Checks three smoothing commands against reference columns, recomputed sums and worked numbers: a
 * seven-point parabola filter, adjacent averaging and a moving-window polynomial fit. The subset
 * argument selects the source column; the smoothed curve goes to column 2 and the removed part to
 * column 3. Replies to input prompts and message boxes are queued on ScriptedWorld before the
 * command runs. The result of a command shows in its return value, in smoothedReady and in the
 * messages recorded.
 */
#include "graph/Smoothing.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "graph/CurveFixture.h"
#include "graph/Treatment.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::ColumnOf;
using test::CurvesOf;
using test::ScriptedWorld;

// The relative part covers float rounding, which is about 6e-8 of the value; the absolute part
// keeps the band open near zero. A reference of 1000 allows 2.01e-4.
double Tolerance(double reference) {
    return 2e-7 * std::fabs(reference) + 1e-6;  // the result is stored in single precision
}

// Column 3 is raw minus smoothed at every point, the ends included.
void ExpectRemovedEverywhere(GraphCurves& c) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // statement.
    for (int i = 1; i <= c.n; ++i)
        ASSERT_FLOAT_EQ(c.y(3, i), c.y(1, i) - c.y(2, i)) << "point " << i;
}

// ---- Savitzky-Golay (parabola) ----------------------------------------------------------------

TEST(SavitzkyGolay, InteriorEqualsScipyAndTheEndsKeepTheInput) {
    const test::Columns f = test::SmoothingFixture();
    const std::vector<double>& y = f.at("y");
    ScriptedWorld w;
    GraphCurves c = CurvesOf(f.at("x"), y);
    // Point 5 belongs to the left end, which is copied and not smoothed. If column 3 were written
    // only for the smoothed points, 12345 would survive here and the check of raw minus smoothed
    // would fail.
    c.y(3, 5) = 12345;  // a stale value of an earlier run
    ASSERT_TRUE(mnuSmoothSavitzkyParabola_Click(w.ws, c, kSubsetRaw));
    const int n = c.n;
    for (int j = 1; j <= n; ++j) {
        // The window reaches three points to each side, yet the smoothed range is 8 to n - 8:
        // seven points on the left and eight on the right keep the input. That leaves n - 15
        // smoothed points, the number of repaints expected below.
        if (j >= 8 && j <= n - 8)
            ASSERT_NEAR(c.y(2, j), f.at("sg7")[j - 1], Tolerance(f.at("sg7")[j - 1])) << j;
        else
            ASSERT_EQ(c.y(2, j), static_cast<float>(y[j - 1])) << j;
    }
    ExpectRemovedEverywhere(c);
    EXPECT_TRUE(c.smoothedReady);
    EXPECT_FALSE(w.busy.busy());
    EXPECT_EQ(w.events.repaints, n - 15);  // once per smoothed point
}

TEST(SavitzkyGolay, SmoothedDataAreSmoothedInPlace) {
    // With "Smoothed data" active the filter reads column 2 as it writes it: the earlier points of
    // each window already hold their new values.
    const test::Columns f = test::SmoothingFixture();
    ScriptedWorld w;
    GraphCurves c = CurvesOf(f.at("x"), f.at("y"));
    ASSERT_TRUE(mnuSmoothSavitzkyParabola_Click(w.ws, c, kSubsetRaw));
    std::vector<float> ref = ColumnOf(c, 2);  // ref[i - 1] is point i
    for (int j = 8; j <= c.n - 8; ++j) {
        const auto at = [&](int i) { return double(ref[i - 1]); };
        // The sum is formed in double and rounded to float at each store, because the rounded
        // value enters the next three windows. The columns are compared for exact equality below,
        // so the order of points and the rounding must both match the filter.
        ref[j - 1] =
            static_cast<float>((-2 * at(j - 3) + 3 * at(j - 2) + 6 * at(j - 1) + 7 * at(j) +
                                6 * at(j + 1) + 3 * at(j + 2) - 2 * at(j + 3)) /
                               21);
    }
    ASSERT_TRUE(mnuSmoothSavitzkyParabola_Click(w.ws, c, kSubsetSmoothed));
    EXPECT_EQ(ColumnOf(c, 2), ref);
    ExpectRemovedEverywhere(c);
}

TEST(SavitzkyGolay, WorkedCases) {
    ScriptedWorld w;
    // The weights -2, 3, 6, 7, 6, 3, -2 add up to the divisor 21, so a constant passes unchanged;
    // 250.5 is exact in single precision.
    GraphCurves flat = CurvesOf(std::vector<double>(40, 250.5));
    ASSERT_TRUE(mnuSmoothSavitzkyParabola_Click(w.ws, flat, kSubsetRaw));
    EXPECT_EQ(ColumnOf(flat, 2), std::vector<float>(40, 250.5f));

    std::vector<double> spike(30, 0.0);
    // A height of 21 cancels the divisor, so the output shows the weights themselves: point 12
    // sees the spike three places ahead and gets -2 * 21 / 21 = -2.
    spike[14] = 21;  // point 15
    GraphCurves c = CurvesOf(spike);
    ASSERT_TRUE(mnuSmoothSavitzkyParabola_Click(w.ws, c, kSubsetRaw));
    const float expected[] = {-2, 3, 6, 7, 6, 3, -2};  // points 12..18
    for (int i = 1; i <= 30; ++i)
        EXPECT_FLOAT_EQ(c.y(2, i), i >= 12 && i <= 18 ? expected[i - 12] : 0) << i;

    // 16 points: only point 8 is smoothed; 15 points: none.
    for (int n : {16, 15}) {
        // The formula steps by 2 modulo 13, so points 5 to 11 read 8, 10, 12, 1, 3, 5, 7. The
        // filter turns the 1 at point 8 into 112 / 21 = 5.33, a change that cannot be missed.
        std::vector<double> y(n);
        for (int i = 0; i < n; ++i)
            y[i] = (i * 7919) % 13;
        GraphCurves s = CurvesOf(y);
        ASSERT_TRUE(mnuSmoothSavitzkyParabola_Click(w.ws, s, kSubsetRaw));
        for (int i = 1; i <= n; ++i)
            if (i != 8) {
                EXPECT_EQ(s.y(2, i), s.y(1, i)) << n << " points, point " << i;
            }
        EXPECT_EQ(s.y(2, 8) != s.y(1, 8), n == 16);
    }
}

TEST(SavitzkyGolay, ACurveTooShortForTheEndsShowsTheFault) {
    ScriptedWorld w;
    GraphCurves c = CurvesOf(std::vector<double>(8, 1.0));
    // Set beforehand so that the test proves the fault clears the flag, not merely that it was
    // never set.
    c.smoothedReady = true;
    w.messages.answer(MsgAnswer::Ok);
    EXPECT_FALSE(mnuSmoothSavitzkyParabola_Click(w.ws, c, kSubsetRaw));
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Subscript out of range");
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
    EXPECT_FALSE(c.smoothedReady);
    EXPECT_FALSE(w.busy.busy());
}

// ---- Adjacent averaging -----------------------------------------------------------------------

TEST(AdjacentAveraging, EqualsAUniformConvolutionForEveryWidth) {
    const test::Columns f = test::SmoothingFixture();
    const std::vector<double>& y = f.at("y");
    for (int h = 1; h <= 9; ++h) {
        ScriptedWorld w;
        GraphCurves c = CurvesOf(f.at("x"), y);
        // The answer is the number of neighbours on each side, so the window holds 2h + 1 points:
        // 3 for an answer of 1, 19 for 9.
        w.input.answer(std::to_string(h));
        ASSERT_TRUE(mnuSmoothAdjacent_Click(w.ws, c, kSubsetRaw));
        EXPECT_EQ(w.input.asked[0].title, "Orvel-Smooth adjacent");
        EXPECT_EQ(w.input.asked[0].defaultAnswer, "1");
        const int n = c.n;
        for (int k = 1; k <= n; ++k) {
            double mean = y[k - 1];
            // Only points with a complete window are averaged: for h = 9 these are points 10 to n
            // - 9. The others keep their input. The samples are rounded to float before summing,
            // as the curve holds them.
            if (k > h && k <= n - h) {
                mean = 0;
                for (int q = k - h; q <= k + h; ++q)
                    mean += static_cast<float>(y[q - 1]);
                mean /= 2 * h + 1;
            }
            ASSERT_NEAR(c.y(2, k), mean, Tolerance(mean)) << "n " << h << ", point " << k;
        }
        ExpectRemovedEverywhere(c);
        EXPECT_TRUE(c.smoothedReady);
    }
}

TEST(AdjacentAveraging, LinearDataArePreserved) {
    ScriptedWorld w;
    // On a straight line the mean of a centred window is its middle point, (1 + 2 + 3) / 3 = 2,
    // and the two ends are copied, so nothing is removed.
    GraphCurves c = CurvesOf({1, 2, 3, 4, 5});
    w.input.answer("1");
    ASSERT_TRUE(mnuSmoothAdjacent_Click(w.ws, c, kSubsetRaw));
    EXPECT_EQ(ColumnOf(c, 2), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ColumnOf(c, 3), std::vector<float>(5, 0.0f));
}

TEST(AdjacentAveraging, RefusedAnswersChangeNothing) {
    struct Case {
        const char* answer;
        bool message;
    };
    // Numbers outside 1 to 9 bring a message; an empty answer or a word ends the command silently.
    for (const Case& k : {Case{"10", true}, Case{"0", true}, Case{"-1", true}, Case{"", false},
                          Case{"two", false}}) {
        ScriptedWorld w;
        GraphCurves c = CurvesOf({1, 5, 2, 8, 3, 9});
        w.input.answer(k.answer);
        if (k.message) w.messages.answer(MsgAnswer::Ok);
        EXPECT_FALSE(mnuSmoothAdjacent_Click(w.ws, c, kSubsetRaw)) << k.answer;
        // Column 2 still holds its zeros: a refused answer must not even copy the input there.
        EXPECT_EQ(ColumnOf(c, 2), std::vector<float>(6, 0.0f)) << k.answer;
        EXPECT_FALSE(c.smoothedReady);
        if (k.message) {
            EXPECT_EQ(w.messages.shown.at(0).text, "Accepted values: 1 to 9. Try again...");
        }
    }
}

// ---- Moving window ----------------------------------------------------------------------------

// Answers the notice (the first time), n and p.
bool RunMovingWindow(ScriptedWorld& w, GraphCurves& c, int n, int p) {
    // The notice comes only until its name is in noticesShown. Queuing an answer for it on later
    // runs would leave a surplus OK for some other message.
    if (!w.ws.noticesShown.contains("mnuGraphSmoothSG")) w.messages.answer(MsgAnswer::Ok);
    w.input.answer(std::to_string(n));
    w.input.answer(std::to_string(p));
    return mnuGraphSmoothSG_Click(w.ws, c, kSubsetRaw);
}

TEST(MovingWindow, EqualsACentredLeastSquaresFitPerWindow) {
    const test::Columns f = test::SmoothingFixture();
    const std::vector<double>& y = f.at("y");
    ScriptedWorld w;
    // Each pair is the points per side and the degree. {1, 2} and {2, 4} have as many coefficients
    // as points, 3 and 5, so the fitted curve passes through the data; the others really smooth.
    const int windows[][2] = {{1, 2}, {2, 2}, {2, 4}, {3, 3}, {7, 6}, {15, 6}};
    for (const auto& [h, p] : windows) {
        GraphCurves c = CurvesOf(f.at("x"), y);
        ASSERT_TRUE(RunMovingWindow(w, c, h, p)) << h << " " << p;
        const std::vector<double>& ref = f.at("mw" + std::to_string(h) + "_" + std::to_string(p));
        for (int j = 1; j <= c.n; ++j) {
            // The upper bound is strict: point n - h keeps its input although a full window would
            // fit there. Adjacent averaging does smooth that point, so the two ranges must not be
            // unified.
            if (j > h && j < c.n - h)
                ASSERT_NEAR(c.y(2, j), ref[j - 1], 2 * Tolerance(ref[j - 1]))
                    << "n " << h << " p " << p << " point " << j;
            else
                ASSERT_EQ(c.y(2, j), static_cast<float>(y[j - 1])) << j;
        }
        ExpectRemovedEverywhere(c);
        EXPECT_TRUE(c.smoothedReady);
    }
    EXPECT_FALSE(w.busy.busy());
    // Each run asks for n and then for the degree, so the second pair {2, 2} fills entries 2 and
    // 3, and its 2 * 2 + 1 = 5 points appear in the prompt.
    const InputRequest& second = w.input.asked.at(3);  // the second run's degree
    EXPECT_EQ(second.prompt, "Input the polynomial degree to be used over 5 points (1 to 6)");
    EXPECT_EQ(second.title, "Orvel-Smooth ");
}

TEST(MovingWindow, FineStepsAtHighAngleKeepTheirPrecision) {
    // 2θ from 100° in steps of 0.01: raw powers of 2θ would lose every digit at these degrees.
    std::vector<double> x, parabola;
    for (int i = 0; i < 200; ++i) {
        // The angle is rounded to float before u is derived from it, so the parabola belongs to
        // the abscissae the curve really holds.
        x.push_back(static_cast<float>(100.0 + 0.01 * i));
        const double u = x.back() - 101.0;
        parabola.push_back(static_cast<float>(500 + 300 * u - 900 * u * u));
    }
    ScriptedWorld w;
    GraphCurves c = CurvesOf(x, parabola);
    ASSERT_TRUE(RunMovingWindow(w, c, 4, 2));
    for (int j = 5; j <= 195; ++j)
        ASSERT_NEAR(c.y(2, j), parabola[j - 1], 2e-3) << j;

    // Seven points for seven coefficients is the tightest system the command accepts, and the one
    // where poorly scaled powers would soonest give a pivot near zero.
    GraphCurves six = CurvesOf(x, parabola);
    EXPECT_TRUE(RunMovingWindow(w, six, 3, 6));  // 7 points, degree 6: no pivot refused
    EXPECT_TRUE(w.messages.shown.size() == 1);   // the notice only
}

TEST(MovingWindow, NoticeAndAnswerChecks) {
    ScriptedWorld w;
    GraphCurves c = CurvesOf({1, 5, 2, 8, 3, 9, 4, 7, 1, 2});
    // Cancel on the notice ends the command, and the notice comes again.
    w.messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(mnuGraphSmoothSG_Click(w.ws, c, kSubsetRaw));
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].title, "Orvel v3.beta - smooth");
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(w.input.asked.empty());

    struct Case {
        const char *n, *p;  // p null: not asked
        const char* message;
    };
    // The rows follow the order of the checks: the range of n before the degree is asked for, then
    // the range of the degree, then the number of points. n = 1 gives 3 points but degree 3 needs
    // 4; n = 2 gives 5 but degree 5 needs 6.
    const Case cases[] = {
        {"16", nullptr, "Accepted values: 1 to 15. Try again..."},
        {"0", nullptr, "Accepted values: 1 to 15. Try again..."},
        {"2", "7", "Accepted values 1 to 6. Try again..."},
        {"2", "0", "Accepted values 1 to 6. Try again..."},
        {"1", "3", "Not enough points for this polynomial. Try again..."},
        {"2", "5", "Not enough points for this polynomial. Try again..."},
        {"", nullptr, nullptr},
        {"2", "x", nullptr},
    };
    for (const Case& k : cases) {
        // The notice again until it is answered OK; from then on not any more.
        const bool notice = !w.ws.noticesShown.contains("mnuGraphSmoothSG");
        if (notice) w.messages.answer(MsgAnswer::Ok);
        w.input.answer(k.n);
        if (k.p) w.input.answer(k.p);
        if (k.message) w.messages.answer(MsgAnswer::Ok);
        const std::size_t before = w.messages.shown.size();
        EXPECT_FALSE(mnuGraphSmoothSG_Click(w.ws, c, kSubsetRaw)) << k.n;
        // notice counts as 1 in the first round only, since the OK given there is remembered for
        // the following ones.
        EXPECT_EQ(w.messages.shown.size(), before + notice + (k.message ? 1 : 0)) << k.n;
        if (k.message) {
            EXPECT_EQ(w.messages.shown.back().text, k.message);
        }
    }
    // Entry 0 is the notice that was cancelled; entry 1 is its repetition in the first case.
    EXPECT_EQ(w.messages.shown[1].title, "Orvel v3.beta - smooth");
    EXPECT_EQ(ColumnOf(c, 2), std::vector<float>(10, 0.0f));
    EXPECT_FALSE(c.smoothedReady);
    EXPECT_FALSE(w.busy.busy());
}

TEST(MovingWindow, EqualAnglesFailAsAPolynomialError) {
    ScriptedWorld w;
    GraphCurves c = CurvesOf(std::vector<double>(12, 30.0), {1, 5, 2, 8, 3, 9, 4, 7, 1, 2, 6, 3});
    // This OK is for the error message. RunMovingWindow queues another for the notice, and as both
    // are OK their order does not matter.
    w.messages.answer(MsgAnswer::Ok);
    EXPECT_FALSE(RunMovingWindow(w, c, 2, 2));
    EXPECT_EQ(w.messages.shown.back().text, "error in polynomial calculation, abort...");
    EXPECT_FALSE(c.smoothedReady);
    EXPECT_FALSE(w.busy.busy());
}

}  // namespace
}  // namespace orvel
