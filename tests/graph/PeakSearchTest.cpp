#include "graph/PeakSearch.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/CurveFixture.h"
#include "graph/Treatment.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CurvesOf;
using test::ScriptedWorld;

constexpr const char* kTrapLine =
    "2026-12-18 17:53:14  - here is the error trap routine in mnuGraphPeaks.\r\n";
constexpr const char* kNoPeaks = "No peaks detected under these conditions...";

struct Line {
    double twoTheta, height;  // height in % of the strongest line
};

// Pseudo-Voigt lines (half Gaussian, half Lorentzian) on a flat background of 50 counts, the
// width growing with the angle as on a laboratory diffractometer (0.09° at 28°, 0.12° at 114°).
GraphCurves Pattern(const std::vector<Line>& lines, double from, double to, double step) {
    const auto n = static_cast<std::int32_t>(std::lround((to - from) / step)) + 1;
    return CurvesOf(from, step, n, [&](double t) {
        double v = 50;
        for (const Line& l : lines) {
            const double tan = std::tan(l.twoTheta / 2 * M_PI / 180);
            const double fwhm = std::sqrt(0.004 * tan * tan - 0.002 * tan + 0.008);
            const double d = (t - l.twoTheta) / fwhm;
            v +=
                100 * l.height * (0.5 * std::exp(-4 * std::log(2) * d * d) + 0.5 / (1 + 4 * d * d));
        }
        return v;
    });
}

// Silicon, a = 5.4311 Å, Cu K-alpha-1, with the usual relative intensities.
const std::vector<Line> kSilicon = {{28.441, 100}, {47.300, 55}, {56.119, 30},
                                    {69.126, 6},   {76.371, 11}, {88.024, 12},
                                    {94.946, 6},   {106.700, 3}, {114.083, 7}};

// Runs the command with the threshold answer (the notice answered the first time).
bool Search(ScriptedWorld& w, GraphCurves& c, const std::string& answer, double stepX = 0.02,
            int subset = kSubsetRaw) {
    if (!w.ws.noticesShown.contains("mnuGraphPeaks")) w.messages.answer(MsgAnswer::Ok);
    w.input.answer(answer);
    return mnuGraphPeaks_Click(w.ws, c, subset, stepX);
}

std::vector<float> Positions(GraphCurves& c) {
    std::vector<float> p;
    for (int k = 1; k <= c.peakCount; ++k)
        p.push_back(c.x(2, k));
    return p;
}

TEST(PeakSearch, FindsTheSiliconLinesAboveTheThreshold) {
    // The lobe test compares areas of the derivative's lobes, which shrink with the height and
    // grow narrower with the width: the 3 % line at 106.7° (2.4 % of the strongest lobe) passes
    // at 1 % (compared with 1.41 %) but not at the default 2 % (2.82 %); at 3 % the 6 % and 7 %
    // lines go too.
    struct Case {
        const char* threshold;
        std::vector<double> found;
    };
    const Case cases[] = {
        {"1", {28.441, 47.300, 56.119, 69.126, 76.371, 88.024, 94.946, 106.700, 114.083}},
        {"2", {28.441, 47.300, 56.119, 69.126, 76.371, 88.024, 94.946, 114.083}},
        {"3", {28.441, 47.300, 56.119, 76.371, 88.024}},
    };
    ScriptedWorld w;
    GraphCurves c = Pattern(kSilicon, 20, 120, 0.02);
    for (const Case& k : cases) {
        ASSERT_TRUE(Search(w, c, k.threshold)) << k.threshold;
        EXPECT_TRUE(c.peaksReady);
        ASSERT_EQ(c.peakCount, static_cast<int>(k.found.size())) << k.threshold;
        for (int i = 1; i <= c.peakCount; ++i) {
            EXPECT_NEAR(c.x(2, i), k.found[i - 1], 0.01) << k.threshold;
            EXPECT_GT(c.y(9, i), c.y(1, 1));  // the marker stands above the curve
        }
    }
    EXPECT_EQ(w.messages.shown.size(), 1u);  // the notice, once
    EXPECT_EQ(w.input.asked[0].prompt,
              " Input the the minimum height for a peak to be considered (given in percent)");
    EXPECT_EQ(w.input.asked[0].title, "Orvel v3.beta-peak hunt");
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "2");
    EXPECT_EQ(w.pad(), "");
    EXPECT_FALSE(w.busy.busy());
}

TEST(PeakSearch, FortyEqualPeaksAreAllFound) {
    // Each candidate's lobe is its own: the low-angle peaks are not measured against a sum
    // that has not yet grown.
    std::vector<Line> lines;
    for (int k = 0; k < 40; ++k)
        lines.push_back({12 + k * 76.0 / 39, 40});
    ScriptedWorld w;
    GraphCurves c = Pattern(lines, 10, 90, 0.02);
    ASSERT_TRUE(Search(w, c, "2"));
    ASSERT_EQ(c.peakCount, 40);
    for (int k = 1; k <= 40; ++k)
        EXPECT_NEAR(c.x(2, k), lines[k - 1].twoTheta, 0.01) << k;
}

TEST(PeakSearch, SecondDerivativeEqualsScipy) {
    const test::Columns f = test::SmoothingFixture();
    std::vector<float> y{0};
    y.insert(y.end(), f.at("y").begin(), f.at("y").end());
    const std::vector<double> d = SecondDerivative(y);
    const int n = static_cast<int>(y.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        const double ref = i >= 4 && i <= n - 4 ? f.at("d2")[i - 1] : 0;
        ASSERT_NEAR(d[i], ref, 1e-9 * (std::fabs(ref) + 1)) << i;
    }
}

TEST(PeakSearch, TheDerivativeIsSmoothedInOneForwardPass) {
    const test::Columns f = test::SmoothingFixture();
    std::vector<float> y{0};
    y.insert(y.end(), f.at("y").begin(), f.at("y").end());
    std::vector<double> d = SecondDerivative(y);
    std::vector<double> ref = d;
    const int n = static_cast<int>(d.size()) - 1;
    for (int i = 4; i <= n - 4; ++i) {
        const float s =
            static_cast<float>(-2 * ref[i - 3] + 3 * ref[i - 2] + 6 * ref[i - 1] + 7 * ref[i] +
                               6 * ref[i + 1] + 3 * ref[i + 2] - 2 * ref[i + 3]);
        ref[i] = s / 21.0;
    }
    SmoothDerivativeInPlace(d);
    for (int i = 1; i <= n; ++i)
        ASSERT_NEAR(d[i], ref[i], 1e-6 * (std::fabs(ref[i]) + 1)) << i;
}

TEST(PeakSearch, ThresholdChecks) {
    struct Case {
        const char* answer;
        const char* message;  // null: none
        bool keepsOldList;
    };
    const char* range = "The threshold should be higher than 0.01 percent and smaller than 90%";
    const Case cases[] = {
        {"0.009", range, true},   {"90.5", range, true},
        {"abc", nullptr, true},   {"", nullptr, true},  // Cancel
        {"0.01", nullptr, false},                       // accepted: peaks found
        {"90", kNoPeaks, false},                        // accepted: nothing is that strong
    };
    for (const Case& k : cases) {
        ScriptedWorld w;
        GraphCurves c = Pattern(kSilicon, 20, 120, 0.02);
        c.peakCount = 1;  // a hand-edited list
        c.x(2, 1) = 33;
        c.peaksReady = true;
        if (k.message) w.messages.answer(MsgAnswer::Ok);
        const bool found = Search(w, c, k.answer);
        EXPECT_EQ(found, k.message == nullptr && !k.keepsOldList) << k.answer;
        EXPECT_EQ(w.messages.shown.size(), 1u + (k.message ? 1 : 0)) << k.answer;
        if (k.message) {
            EXPECT_EQ(w.messages.shown.back().text, k.message);
            EXPECT_FALSE(w.messages.shown.back().title.has_value());
        }
        EXPECT_EQ(w.pad(), found ? "" : kTrapLine) << k.answer;
        if (k.keepsOldList) {
            EXPECT_EQ(Positions(c), std::vector<float>{33}) << k.answer;
            EXPECT_TRUE(c.peaksReady);
        } else if (!found) {
            EXPECT_EQ(c.peakCount, 0);
            EXPECT_FALSE(c.peaksReady);
        }
        EXPECT_FALSE(w.busy.busy());
    }
}

TEST(PeakSearch, CurvesWithoutPeaksGiveTheNoPeaksMessage) {
    std::vector<GraphCurves> curves;
    curves.push_back(CurvesOf(std::vector<double>(500, 1234.0)));  // constant
    std::vector<double> line;
    for (int i = 0; i < 500; ++i)
        line.push_back(10 + 3.5 * i);
    curves.push_back(CurvesOf(line));  // a straight line
    for (int n = 0; n <= 8; ++n) {     // too short for a candidate to pass
        std::vector<double> y(n, 0.0);
        if (n >= 4) y[3] = 10;
        curves.push_back(CurvesOf(y));
    }
    for (GraphCurves& c : curves) {
        ScriptedWorld w;
        w.messages.answer(MsgAnswer::Ok);
        EXPECT_FALSE(Search(w, c, "2", 1.0)) << c.n;
        EXPECT_EQ(w.messages.shown.back().text, kNoPeaks) << c.n;
        EXPECT_EQ(w.pad(), kTrapLine);
        EXPECT_EQ(c.peakCount, 0);
    }
}

TEST(PeakSearch, TooManyCandidatesStopTheSearch) {
    std::vector<double> y;
    for (int i = 0; i < 10000; ++i)
        y.push_back(i % 4 == 0 ? 100 : 0);
    GraphCurves c = CurvesOf(y);
    ScriptedWorld w;
    w.messages.answer(MsgAnswer::Ok);
    EXPECT_FALSE(Search(w, c, "2", 1.0));
    EXPECT_EQ(w.messages.shown.back().text,
              "two thousand peaks detected ???...Are you sure you have smoothed and removed the "
              "background ?");
    EXPECT_EQ(w.pad(), kTrapLine);
    EXPECT_EQ(c.peakCount, 0);
}

TEST(PeakSearch, AConstantAddedMovesNoPeak) {
    ScriptedWorld w;
    GraphCurves c = Pattern(kSilicon, 20, 120, 0.02);
    ASSERT_TRUE(Search(w, c, "1"));
    const std::vector<float> before = Positions(c);
    const float height = c.y(9, 1);
    for (int i = 1; i <= c.n; ++i)
        c.y(4, i) = c.y(1, i) + 500;  // the same curve, raised, as "Background stripped"
    ASSERT_TRUE(Search(w, c, "1", 0.02, kSubsetBackground));
    EXPECT_EQ(Positions(c), before);
    EXPECT_NE(c.y(9, 1), height);
}

TEST(PeakSearch, RepeatedAnglesTakeThePointsOwnPosition) {
    // Where three neighbouring 2θ are equal the parabola through them is undetermined.
    std::vector<double> x(200, 25.0), y(200, 10.0);
    for (int i = 0; i < 200; ++i)
        y[i] += 1000 * std::exp(-0.5 * (i - 100) * (i - 100) / 9.0);
    GraphCurves c = CurvesOf(x, y);
    ScriptedWorld w;
    ASSERT_TRUE(Search(w, c, "2"));
    EXPECT_EQ(Positions(c), std::vector<float>{25.0f});
}

TEST(MergeClosePeaks, KeepsTheStrongerOfCloseNeighbours) {
    struct Case {
        std::vector<Peak> in;
        std::vector<float> kept;
    };
    const Case cases[] = {
        {{{10.00f, 5}, {10.05f, 9}, {11, 1}}, {10.05f, 11}},  // the weaker goes
        {{{10.00f, 9}, {10.05f, 5}}, {10.00f}},
        {{{10.00f, 7}, {10.05f, 7}}, {10.05f}},          // equal: the higher angle
        {{{10.00f, 9}, {10.06f, 5}}, {10.00f, 10.06f}},  // not closer than 0.06
        {{{10.00f, 1}, {10.04f, 2}, {10.08f, 3}, {10.12f, 4}}, {10.12f}},  // a chain
        {{{10.00f, 4}, {10.04f, 3}, {10.08f, 2}}, {10.00f, 10.08f}},       // a dropped entry
        {{{0.0f, 1}, {0.0f, 2}, {0.0f, 3}, {0.01f, 4}}, {0.01f}},          // at 0°: ends too
        {{{10, 0}, {20, -3}, {30, 2}}, {30}},                              // no height: dropped
        {{}, {}},
    };
    for (const Case& k : cases) {
        std::vector<Peak> peaks = k.in;
        MergeClosePeaks(peaks, 0.06f);
        std::vector<float> kept;
        for (const Peak& p : peaks)
            kept.push_back(p.position);
        EXPECT_EQ(kept, k.kept) << k.in.size();
    }
}

}  // namespace
}  // namespace orvel
