/*
 * Feeds scripted answers to ApplyCorrection and checks the raw curve, the return value, the edited
 * mark and the dialogs that result. A correction reads one number from the input box, tests it
 * against the range of its kind and changes column 1 alone, X for the zero shift and Y for the
 * other two. The answer, and the reply to a refusal message, must be queued before the call,
 * because the scripted ports hand them out while it runs.
 */
#include "graph/Corrections.h"

#include <vector>

#include <gtest/gtest.h>

#include "graph/CurveFixture.h"
#include "graph/PeakList.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CurvesOf;
using test::ScriptedWorld;

// The limits themselves are accepted and values just past them refused: a factor of 1000
// multiplies 250 to 250000, while 1000.5 leaves 250 as it was. Cancel and text that is no number
// also change nothing, but show no message.
TEST(Corrections, AcceptTheirRangesAndChangeTheRawCurveOnly) {
    constexpr auto Factor = Correction::IntensityFactor;
    constexpr auto Offset = Correction::IntensityOffset;
    constexpr auto Zero = Correction::ZeroShift;
    const char* factorRefused = "Invalid value. Try again...";
    const char* offsetRefused = "Invalid value (accepted: -1500 to 1500). Try again...";
    const char* zeroRefused = "Invalid value (accepted: -15 to 15). Try again...";
    struct Case {
        Correction which;
        const char* answer;
        const char* message;  // null: none
        bool applied;
        std::vector<float> x;  // the raw curve afterwards (unchanged when refused)
        std::vector<float> y;
    };
    const std::vector<float> x0{10, 10.02f, 10.04f}, y0{100, 250, 40};
    const Case cases[] = {
        {Factor, "0", nullptr, true, x0, {0, 0, 0}},
        {Factor, "1000", nullptr, true, x0, {100000, 250000, 40000}},
        {Factor, "0.5", nullptr, true, x0, {50, 125, 20}},
        {Factor, "1000.5", factorRefused, false, x0, y0},
        {Factor, "-0.1", factorRefused, false, x0, y0},
        {Offset, "-1500", nullptr, true, x0, {-1400, -1250, -1460}},
        {Offset, "1500", nullptr, true, x0, {1600, 1750, 1540}},
        {Offset, "-1500.5", offsetRefused, false, x0, y0},
        {Offset, "1500.5", offsetRefused, false, x0, y0},
        {Zero, "-15", nullptr, true, {-5, 10.02f - 15, 10.04f - 15}, y0},
        {Zero, "15", nullptr, true, {25, 10.02f + 15, 10.04f + 15}, y0},
        {Zero, "0.02", nullptr, true, {10.02f, 10.04f, 10.06f}, y0},
        {Zero, "15.01", zeroRefused, false, x0, y0},
        {Zero, "", nullptr, false, x0, y0},  // Cancel
        {Offset, "ten", nullptr, false, x0, y0},
    };
    for (const Case& k : cases) {
        ScriptedWorld w;
        GraphCurves c = CurvesOf({10, 10.02, 10.04}, {100, 250, 40});
        // A peak and a 7 at point 2 of columns 2 to 4 are planted so that a correction reaching
        // beyond the raw curve shows up. Points 1 and 3 of those columns stay at the 0 they start
        // with.
        ReplacePeakList(c, {{10.02f, 300}});
        for (int col : {2, 3, 4})
            c.y(col, 2) = 7;
        w.input.answer(k.answer);
        if (k.message) w.messages.answer(MsgAnswer::Ok);
        EXPECT_EQ(ApplyCorrection(w.ws, c, k.which), k.applied) << k.answer;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_FLOAT_EQ(c.x(1, i), k.x[i - 1]) << k.answer;
            EXPECT_FLOAT_EQ(c.y(1, i), k.y[i - 1]) << k.answer;
            for (int col : {2, 3, 4})
                EXPECT_EQ(c.y(col, i), i == 2 ? 7 : 0);  // treated curves
        }
        EXPECT_EQ(c.x(2, 1), 10.02f);  // the peak list keeps its positions
        EXPECT_EQ(c.rawDataEdited, k.applied) << k.answer;
        EXPECT_EQ(w.messages.shown.size(), k.message ? 1u : 0u) << k.answer;
        if (k.message) {
            EXPECT_EQ(w.messages.shown[0].text, k.message);
            EXPECT_FALSE(w.messages.shown[0].title.has_value());
        }
        EXPECT_EQ(w.input.asked[0].title, "Orvel v3.beta");
        EXPECT_EQ(w.input.asked[0].defaultAnswer, "");
    }
}

// The empty answer ends each call at its prompt, so the asked list grows by one entry per call, in
// loop order.
TEST(Corrections, PromptsNameWhatIsCorrected) {
    ScriptedWorld w;
    GraphCurves c = CurvesOf({1, 2});
    for (auto which :
         {Correction::IntensityFactor, Correction::IntensityOffset, Correction::ZeroShift}) {
        w.input.answer("");
        ApplyCorrection(w.ws, c, which);
    }
    EXPECT_EQ(w.input.asked[0].prompt, "Multiply Y data with the value: ");
    EXPECT_EQ(w.input.asked[1].prompt, "Add to Y the value: ");
    EXPECT_EQ(w.input.asked[2].prompt, "Add to X the value: ");
}

// 3e36 times 1000 is 3e39, above the single-precision maximum of about 3.4e38. Points 1 and 2
// would fit, yet keep their values too: the correction is applied to the whole curve or not at
// all, and the failure shows no message.
TEST(Corrections, AResultBeyondSinglePrecisionChangesNoPoint) {
    ScriptedWorld w;
    GraphCurves c = CurvesOf({1, 2, 3e36});
    w.input.answer("1000");
    EXPECT_FALSE(ApplyCorrection(w.ws, c, Correction::IntensityFactor));
    EXPECT_EQ(test::ColumnOf(c, 1), (std::vector<float>{1, 2, 3e36f}));
    EXPECT_FALSE(c.rawDataEdited);
    EXPECT_TRUE(w.messages.shown.empty());
}

}  // namespace
}  // namespace orvel
