#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/CurveFixture.h"
#include "graph/GraphCurves.h"
#include "graph/LadellDong.h"
#include "graph/Polynomial.h"
#include "graph/Rachinger.h"
#include "graph/Treatment.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CurvesOf;
using test::ScriptedWorld;

constexpr double kCuKa1 = 1.54056, kCuKa2 = 1.54439;

double Gauss(double x, double centre, double fwhm) {
    const double sigma = fwhm / 2.3548200450309493;
    return std::exp(-0.5 * std::pow((x - centre) / sigma, 2));
}

// A copper doublet on no background: K-alpha-1 of height 1000 at the centre and half of it at
// the K-alpha-2 angle, both of the same width.
struct Doublet {
    double centre, ka2Angle, fwhm;
    double ka1(double x) const { return 1000 * Gauss(x, centre, fwhm); }
    double ka2(double x) const { return 500 * Gauss(x, ka2Angle, fwhm); }
};

Doublet CuDoublet(Context& ctx, double centre, double fwhm) {
    double angle = 0;
    std::int16_t err = 0;
    Kalpha2Angle(ctx, kCuKa1, kCuKa2, centre, angle, err);
    return {centre, angle, fwhm};
}

GraphCurves DoubletCurves(const Doublet& d, double start, double step, std::int32_t n) {
    return CurvesOf(start, step, n, [&](double x) { return d.ka1(x) + d.ka2(x); });
}

// The largest distance of the stripped curve from the K-alpha-1 profile and of the contribution
// from the K-alpha-2 profile, over the points a peak reaches.
struct Residuals {
    double stripped = 0, contribution = 0;
};

Residuals ResidualsOf(GraphCurves& c, const Doublet& d) {
    Residuals r;
    for (std::int32_t i = 1; i <= c.n; ++i) {
        const double x = c.x(1, i);
        r.stripped = std::max(r.stripped, std::abs(c.y(6, i) - d.ka1(x)));
        r.contribution = std::max(r.contribution, std::abs(c.y(7, i) - d.ka2(x)));
    }
    return r;
}

// One answer script of a stripping command on a small rising curve: what it shows, and whether
// it writes the result (columns 6 and 7 hold -1 before).
struct DialogueCase {
    std::vector<std::string> answers;
    std::string message;  // "" for none
    bool written;
    double start = 30;
    double stepX = 0.01;
    std::int32_t points = 200;
};

template <class Command>
void RunDialogue(const DialogueCase& k, Command command) {
    SCOPED_TRACE(k.answers.front() + " / " + k.answers.back());
    ScriptedWorld world;
    world.ws.noticesShown.insert("mnuGraphK2strip");
    GraphCurves c = CurvesOf(k.start, 0.01, k.points, [](double x) { return 100 + x; });
    c.yColumns[6].assign(c.yColumns[6].size(), -1.0f);
    for (const std::string& a : k.answers)
        world.input.answer(a);
    if (!k.message.empty()) world.messages.answer(MsgAnswer::Ok);
    EXPECT_EQ(command(world.ws, c, k), k.written);
    EXPECT_EQ(c.ka2Ready, k.written);
    EXPECT_EQ(c.y(6, 5) != -1.0f, k.written);
    EXPECT_FALSE(world.busy.busy());
    if (k.message.empty()) {
        EXPECT_TRUE(world.messages.shown.empty());
    } else {
        ASSERT_EQ(world.messages.shown.size(), 1u);
        EXPECT_EQ(world.messages.shown[0].text, k.message);
        EXPECT_FALSE(world.messages.shown[0].title.has_value());
    }
}

// ---- Both methods ----------------------------------------------------------------------------

TEST(Ka2Stripping, ACopperDoubletComesBackToItsKalpha1Profile) {
    // 25.72°: where the walk's K-alpha-2 distance grows from 6 to 7 points, a gap point lies on
    // the K-alpha-1 flank and is used as a source. 30°: the angle of the worked examples.
    for (const double centre : {25.72, 30.0}) {
        ScriptedWorld world;
        const Doublet d = CuDoublet(world.ws, centre, 0.25);
        for (const bool rachinger : {true, false}) {
            SCOPED_TRACE(std::string(rachinger ? "Rachinger " : "Ladell/Dong ") +
                         std::to_string(centre));
            GraphCurves c = DoubletCurves(d, 20, 0.01, 1601);
            if (rachinger) {
                RachingerStrip(world.ws, c, 1, kKalphaPairTable[0], 0.5, 0);
            } else {
                LadellDongStrip(world.ws, c, 1, Ka2HistogramTable(7), 0.5, 0.01);
            }
            const Residuals r = ResidualsOf(c, d);
            EXPECT_LT(r.stripped, 20);  // 2 % of the K-alpha-1 height
            EXPECT_LT(r.contribution, 20);

            // The contribution is the K-alpha-2 peak: its highest point at the K-alpha-2 angle.
            std::int32_t top = 1;
            for (std::int32_t i = 1; i <= c.n; ++i)
                if (c.y(7, i) > c.y(7, top)) top = i;
            EXPECT_NEAR(c.x(1, top), d.ka2Angle, 0.011);
            EXPECT_NEAR(c.y(7, top), 500, 20);
        }
    }
}

TEST(Ka2Stripping, StrippingTheStrippedCurveAgainKeepsTheRemovedPart) {
    ScriptedWorld world;
    const Doublet d = CuDoublet(world.ws, 30, 0.25);
    for (const bool rachinger : {true, false}) {
        GraphCurves c = DoubletCurves(d, 28, 0.01, 401);
        const auto strip = [&] {
            if (rachinger)
                RachingerStrip(world.ws, c, SubsetColumn(kSubsetKa2), kKalphaPairTable[0], 0.5, 0);
            else
                LadellDongStrip(world.ws, c, SubsetColumn(kSubsetKa2), Ka2HistogramTable(7), 0.5,
                                0.01);
        };
        c.yColumns[6] = c.yColumns[1];
        strip();
        const std::vector<float> once = c.yColumns[6];
        strip();
        for (std::int32_t i = 1; i <= c.n; ++i)
            ASSERT_FLOAT_EQ(c.y(7, i), once[i] - c.y(6, i)) << rachinger << " " << i;
    }
}

// ---- Ladell/Dong -------------------------------------------------------------------------------

TEST(LadellDong, EveryTableHoldsHalfTheKalpha1Intensity) {
    for (const int n : {3, 5, 7, 9, 15, 25}) {
        const auto table = Ka2HistogramTable(n);
        ASSERT_EQ(table.size(), static_cast<std::size_t>(n));
        double sum = 0;
        for (std::size_t k = 0; k < table.size(); ++k) {
            sum += table[k].weight;
            EXPECT_LT(table[k].wavelengthRatio, 1);
            if (k > 0) {
                EXPECT_LT(table[k].wavelengthRatio, table[k - 1].wavelengthRatio) << n;
            }
        }
        EXPECT_NEAR(sum, 0.5, 4e-5) << n;
    }
    for (const int n : {0, 4, 8, 11, 26})
        EXPECT_TRUE(Ka2HistogramTable(n).empty()) << n;
}

TEST(LadellDong, SliceAnglesAtThirtyDegrees) {
    const auto table = Ka2HistogramTable(3);
    const double expected[] = {29.9542, 29.9234, 29.8987};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(SliceAngle(30, table[k].wavelengthRatio), expected[k], 5e-5) << k;
}

TEST(LadellDong, APatternFromAHighAngleWithAFineStepIsStripped) {
    // The counterparts of the first points lie before the pattern's first angle.
    ScriptedWorld world;
    const Doublet d = CuDoublet(world.ws, 102, 0.25);
    GraphCurves c = DoubletCurves(d, 100, 0.01, 401);
    world.input.answer("25");
    world.input.answer("0.5");
    ASSERT_TRUE(mnuKa2Dong_Click(world.ws, c, kSubsetRaw, 0.01));
    EXPECT_TRUE(c.ka2Ready);
    EXPECT_TRUE(world.messages.shown.empty());
    EXPECT_LT(ResidualsOf(c, d).stripped, 20);
}

TEST(LadellDong, TheGridStartsAtTheGraphsFirstAngle) {
    // A zero correction moved the curve by 0.3°: the step grid follows the graph's X.
    ScriptedWorld world;
    const Doublet d = CuDoublet(world.ws, 30.3, 0.25);
    GraphCurves c = DoubletCurves(d, 28.3, 0.01, 401);
    LadellDongStrip(world.ws, c, 1, Ka2HistogramTable(7), 0.5, 0.01);
    EXPECT_LT(ResidualsOf(c, d).stripped, 20);
}

TEST(LadellDong, AFlatCurveLosesAThird) {
    // The first n and the last n + 1 points are only divided by 1 + R; inside, each point loses
    // half of its stripped counterparts, which takes a third of a flat curve.
    ScriptedWorld world;
    for (const std::int32_t n : {400, 15}) {  // with 15 points nothing is smoothed
        GraphCurves c = CurvesOf(30, 0.01, n, [](double) { return 150.0; });
        LadellDongStrip(world.ws, c, 1, Ka2HistogramTable(n == 400 ? 7 : 3), 0.5, 0.01);
        for (std::int32_t i : {1, 2, n - 1, n})
            EXPECT_FLOAT_EQ(c.y(6, i), 100) << n << " " << i;
        for (std::int32_t i = 1; i <= n; ++i)
            EXPECT_FLOAT_EQ(c.y(7, i), 150 - c.y(6, i)) << n << " " << i;
        if (n == 400) {
            for (std::int32_t i = 200; i <= 380; ++i)
                EXPECT_NEAR(c.y(6, i), 100, 0.01) << i;
        }
    }
}

TEST(LadellDong, Dialogue) {
    const std::string accepted = " Accepted values 3, 5, 7, 9, 15 or 25. Aborting operation....";
    const DialogueCase cases[] = {
        {{"7", "0.49"}, "", true},
        {{" 25 ", "0.99"}, "", true},
        {{"3", "0.01"}, "", true},
        {{"4"}, "Your input was 4" + accepted, false},
        {{"11"}, "Your input was 11" + accepted, false},
        {{"26"}, "Your input was 26" + accepted, false},
        {{"6.5"}, "Your input was 6" + accepted, false},
        {{"7.5"}, "Your input was 8" + accepted, false},
        {{"8.5"}, "Your input was 8" + accepted, false},
        {{""}, "Error encountered:  Type mismatch", false},
        {{"seven"}, "Error encountered:  Type mismatch", false},
        {{"70000"}, "Error encountered:  Overflow", false},
        {{"7", ""}, "", false},  // an empty ratio ends silently
        {{"7", "0.009"}, "Wrong value...", false},
        {{"7", "0.991"}, "Wrong value...", false},
        {{"7", "abc"}, "Wrong value...", false},
        {{"7", "0.5"}, "Error encountered:  Division by zero", false, 30, 0.0},
        {{"25", "0.5"}, "Error encountered:  Subscript out of range", false, 30, 0.01, 20},
    };
    for (const DialogueCase& k : cases)
        RunDialogue(k, [](Context& ctx, GraphCurves& c, const DialogueCase& d) {
            return mnuKa2Dong_Click(ctx, c, kSubsetRaw, d.stepX);
        });
}

TEST(LadellDong, Prompts) {
    ScriptedWorld world;
    GraphCurves c = CurvesOf(30, 0.01, 100, [](double) { return 10.0; });
    world.input.answer("7");
    world.input.answer("0.49");
    ASSERT_TRUE(mnuKa2Dong_Click(world.ws, c, kSubsetRaw, 0.01));
    ASSERT_EQ(world.input.asked.size(), 2u);
    EXPECT_EQ(world.input.asked[0].prompt,
              "Input the number of points of the Ka2 histogram calculation (3, 5, 7, 9, 15 or "
              "25).  This procedure may take some time,...please wait ");
    EXPECT_EQ(world.input.asked[0].defaultAnswer, "7");
    EXPECT_EQ(world.input.asked[1].prompt, "Input the Ka2/Ka1 ratio :");
    EXPECT_EQ(world.input.asked[1].defaultAnswer, "0.49");
    for (const InputRequest& r : world.input.asked)
        EXPECT_EQ(r.title, "Orvel v3.beta");
}

// ---- Rachinger ---------------------------------------------------------------------------------

TEST(Rachinger, TubeCodes) {
    struct Case {
        const char* answer;
        const char* code;  // nullptr: none
    };
    const Case cases[] = {
        {"Cu", "CU"},    {"cu", "CU"},     {"CUxx", "CU"}, {"Copper", "CO"},
        {"mo", "MO"},    {"Ag", "AG"},     {"fe", "FE"},   {"cR", "CR"},
        {"Ni", nullptr}, {" Cu", nullptr}, {"C", nullptr}, {"", nullptr},
    };
    for (const Case& k : cases) {
        const KalphaPair* p = FindKalphaPair(k.answer);
        EXPECT_STREQ(p != nullptr ? p->code : "none", k.code != nullptr ? k.code : "none")
            << k.answer;
    }
}

TEST(Rachinger, AShiftBelowHalfAStepScalesEveryTreatedPoint) {
    // A coarse step at low angles: the two lines fall on the same point everywhere.
    ScriptedWorld world;
    GraphCurves c = CurvesOf(5, 0.5, 21, [](double x) { return 10 * x; });
    RachingerStrip(world.ws, c, 1, kKalphaPairTable[0], 0.5, 0);
    for (std::int32_t i = 1; i <= 19; ++i)
        EXPECT_FLOAT_EQ(c.y(6, i), static_cast<float>(c.y(1, i) / 1.5)) << i;
    // Point N − 1 ends the walk (its K-alpha-2 angle lies beyond it); N is never reached.
    for (std::int32_t i : {20, 21}) {
        EXPECT_FLOAT_EQ(c.y(6, i), c.y(1, i)) << i;
        EXPECT_FLOAT_EQ(c.y(7, i), 0) << i;
    }
}

TEST(Rachinger, TheShiftTakesTheSourceBelowTheKalpha1Point) {
    // With a shift s, the intensity subtracted at point i + D is R times point i − s.
    ScriptedWorld world;
    GraphCurves c = CurvesOf(30, 0.01, 400, [](double x) { return 1000 + 10 * (x - 30); });
    const std::vector<float> raw = c.yColumns[1];
    RachingerStrip(world.ws, c, 1, kKalphaPairTable[0], 0.5, 3);
    // At 30° the K-alpha-2 line lies 7.65 steps higher: D = 8 for point 4.
    EXPECT_FLOAT_EQ(c.y(6, 12), static_cast<float>(raw[12] - 0.5 * raw[1]));
}

TEST(Rachinger, APointMadeNegativeTakesTheMeanOfItsNeighbours) {
    // Point 150 holds less than its K-alpha-2 share of its source: the subtraction takes it below
    // zero, and it becomes the mean of its neighbours.
    ScriptedWorld world;
    GraphCurves c = CurvesOf(30, 0.01, 300, [](double) { return 100.0; });
    c.y(1, 150) = 10;
    RachingerStrip(world.ws, c, 1, kKalphaPairTable[0], 0.5, 0);
    EXPECT_FLOAT_EQ(c.y(6, 150), (c.y(6, 149) + c.y(6, 151)) / 2);
    // What it passes on to its own K-alpha-2 position is that mean: the flat curve stays flat.
    for (std::int32_t i = 100; i <= 290; ++i)
        EXPECT_NEAR(c.y(6, i), 100 / 1.5, 0.5) << i;
}

TEST(Rachinger, ResolvedDoubletsAtHighAnglesLoseTheirKalpha2Line) {
    // At high angles the two lines of a narrow doublet stand apart: a K-alpha-2 position holds
    // only the K-alpha-2 share of its source, and where the K-alpha-2 distance grows by one point
    // a passed-over point lies on the K-alpha-2 line. At every angle the line comes off whole, on
    // no background (what is left is the rounding of the distance to whole points).
    for (double centre = 40; centre < 145; centre += 0.537) {
        SCOPED_TRACE(centre);
        ScriptedWorld world;
        const Doublet d = CuDoublet(world.ws, centre, 0.2);
        GraphCurves c = DoubletCurves(d, centre - 4, 0.01, 1201);
        RachingerStrip(world.ws, c, 1, kKalphaPairTable[0], 0.5, 0);
        const Residuals r = ResidualsOf(c, d);
        EXPECT_LT(r.stripped, 30);  // 3 % of the K-alpha-1 height
    }
}

TEST(Rachinger, Dialogue) {
    const DialogueCase cases[] = {
        {{"Cu", "0.49", "0"}, "", true},
        {{"cuprum", "0.01", "4"}, "", true},
        {{"Mo", "0.99", "50"}, "", true},
        {{"Co", "0.5", "2.5"}, "", true},
        {{"Ni"}, "", false},
        {{""}, "", false},
        {{" Cu"}, "", false},
        {{"Cu", "0.009"}, "Wrong value...", false},
        {{"Cu", "0.991"}, "Wrong value...", false},
        {{"Cu", ""}, "Wrong value...", false},
        {{"Cu", "x"}, "Wrong value...", false},
        {{"Cu", "0.5", "51"}, "Incorrect value...", false},
        {{"Cu", "0.5", "-1"}, "Incorrect value...", false},
        {{"Cu", "0.5", "abc"}, "", false},
        {{"Cu", "0.5", ""}, "", false},
        {{"Cu", "0.5", "0"}, "Untrappeable error...", false, 0.0},  // a point at 2θ = 0
    };
    for (const DialogueCase& k : cases)
        RunDialogue(k, [](Context& ctx, GraphCurves& c, const DialogueCase&) {
            return mnuGraphK2strip_Click(ctx, c, kSubsetRaw);
        });
}

TEST(Rachinger, TheNoticeComesOncePerRun) {
    ScriptedWorld world;
    GraphCurves c = CurvesOf(30, 0.01, 100, [](double) { return 10.0; });
    world.messages.answer(MsgAnswer::Ok);
    world.input.answer("Ni");
    EXPECT_FALSE(mnuGraphK2strip_Click(world.ws, c, kSubsetRaw));
    ASSERT_EQ(world.messages.shown.size(), 1u);
    const MessageRequest& notice = world.messages.shown[0];
    EXPECT_EQ(notice.text.rfind("This procedure uses the Rachinger method for Ka2 stripping.\r\nIt "
                                "is <normal> if you see meaningless fluctuations",
                                0),
              0u);
    EXPECT_NE(notice.text.find(", pag. 628. You can later apply brute force, i.e. smoothing."),
              std::string::npos);
    EXPECT_FALSE(notice.title.has_value());
    EXPECT_EQ(world.input.asked[0].prompt, "Input the tube you used (Cu, Cr, Mo, Fe, Co, Ag )");
    EXPECT_EQ(world.input.asked[0].defaultAnswer, "Cu");

    world.input.answer("Cu");
    world.input.answer("0.49");
    world.input.answer("0");
    EXPECT_TRUE(mnuGraphK2strip_Click(world.ws, c, kSubsetRaw));
    EXPECT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.input.asked[2].prompt, "Input the Ka2/Ka1 ratio :");
    EXPECT_EQ(world.input.asked[2].defaultAnswer, "0.49");
    EXPECT_EQ(world.input.asked[3].prompt, "Input a shift constant (0-4):");
    EXPECT_EQ(world.input.asked[3].defaultAnswer, "0");
}

}  // namespace
}  // namespace orvel
