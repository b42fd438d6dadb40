#include "cell/UnitConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/TextRules.h"
#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::ScriptedWorld;
using Column = std::vector<std::string>;

double Rounded3(const std::string& text) {
    return std::round(ParseNumberPrefix(text) * 1000) / 1000;
}

struct Case {
    const char* from;
    const char* to;
    const char* box;
    const char* value;
    double expected;  // the converted value rounded to three decimals
};

TEST(UnitConversions, ConvertsThroughTheSpacing) {
    const Case cases[] = {
        {kKindSpacing, kKindTwoTheta, "1.540562", "3.135", 28.447},
        {kKindSpacing, kKindTheta, "1.540562", "3.135", 14.223},
        {kKindTwoTheta, kKindSpacing, "1.540562", "45", 2.013},
        {kKindSpacing, kKindEnergy, "10", "2", 35.563},
        {kKindEnergy, kKindSpacing, "10", "35.563", 2.0},
        {kKindTheta, kKindTwoTheta, "1.540562", "14.2235", 28.447},
        {kKindTwoTheta, kKindTheta, "1.540562", "28.447", 14.224},  // 14.2235 rounded up
        // λ / 2d in the arcsine's band just below 1.0001 gives the right angle.
        {kKindSpacing, kKindTwoTheta, "1.540562", "0.77025", 180.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + " of " + c.value);
        ScriptedWorld w;
        const auto texts = ConvertPositions(w.ws, c.from, c.to, {c.value}, c.box);
        ASSERT_TRUE(texts);
        ASSERT_EQ(texts->size(), 1u);
        EXPECT_EQ(Rounded3((*texts)[0]), c.expected);
        EXPECT_EQ(CrLfLines(w.pad()), Column{kConversionDone});
    }
}

TEST(UnitConversions, TheValuesEndAtTheFirstOneNotAboveZeroAndAreWrittenWithTheMask) {
    ScriptedWorld w;
    // Neither side converts: every value read is rewritten with at least two decimals.
    auto texts = ConvertPositions(w.ws, kKindSpacing, "no kind", {"3.1", "2.123456", "", "40"}, "");
    EXPECT_EQ(texts, (Column{"3.10", "2.12346"}));
    texts = ConvertPositions(w.ws, kKindTwoTheta, kKindTheta, {"20", "30", "-1", "40"}, "1.5");
    EXPECT_EQ(texts, (Column{"10.00", "15.00"}));
    texts = ConvertPositions(w.ws, kKindTwoTheta, kKindTheta, {"20", "30"}, "1.5");
    EXPECT_EQ(texts, (Column{"10.00", "15.00"}));  // a column full to its end
    texts = ConvertPositions(w.ws, kKindTwoTheta, kKindTheta, {"", "30"}, "1.5");
    EXPECT_EQ(texts, Column{});
}

// A column that cannot be converted as a whole is refused: the failure line, no result, and no
// "Conversion done..." (nor an arcsine failure line) on the pad.
TEST(UnitConversions, RefusesAColumnThatCannotBeConvertedAsAWhole) {
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* box;
        Column column;
    } cases[] = {
        {"λ = 0", kKindSpacing, kKindTwoTheta, "0", {"3.135"}},
        {"λ negative", kKindTwoTheta, kKindSpacing, "-1.5", {"45"}},
        {"empty box", kKindTheta, kKindSpacing, "", {"45"}},
        {"λ / 2d at 1.0001 and beyond", kKindSpacing, kKindTwoTheta, "1.540562", {"3.135", "0.75"}},
        {"detector angle 0", kKindSpacing, kKindEnergy, "0", {"2"}},
        {"detector angle 360", kKindEnergy, kKindSpacing, "360", {"35"}},
        {"2θ of 360", kKindTwoTheta, kKindSpacing, "1.5", {"30", "360"}},
        {"2θ beyond 360 gives a negative d", kKindTwoTheta, kKindSpacing, "1.5", {"400"}},
        {"a value beyond the double range", kKindSpacing, kKindTheta, "1.5", {"2", "1E400"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld w;
        EXPECT_FALSE(ConvertPositions(w.ws, c.from, c.to, c.column, c.box));
        EXPECT_EQ(CrLfLines(w.pad()), Column{kConversionFailed});
    }
}

TEST(UnitConversions, NoValueToConvertNeedsNoWavelength) {
    ScriptedWorld w;
    EXPECT_EQ(ConvertPositions(w.ws, kKindSpacing, kKindSpacing, {"2"}, "0"), Column{"2.00"});
}

TEST(UnitConversions, TheStandardGridAsksForItsColumn) {
    const struct {
        const char* answer;
        std::optional<int> column;
        Column pad;
    } cases[] = {
        {"2", 1, {}},
        {"1", 0, {}},
        {" 1 ", 0, {}},
        {"", std::nullopt, {}},     // Cancel
        {"two", std::nullopt, {}},  // not a number
        {"3", std::nullopt, {kConversionFailed}},
        {"0", std::nullopt, {kConversionFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedWorld w;
        w.input.answer(c.answer);
        EXPECT_EQ(AskStandardGridColumn(w.ws), c.column);
        ASSERT_EQ(w.input.asked.size(), 1u);
        EXPECT_EQ(w.input.asked[0].prompt,
                  "Which column you want to change: 1 for Theoretical and 2 for Observed values:");
        EXPECT_EQ(w.input.asked[0].title, "Orvel v3.beta");
        EXPECT_EQ(w.input.asked[0].defaultAnswer, "2");
        EXPECT_EQ(CrLfLines(w.pad()), c.pad);
    }
}

}  // namespace
}  // namespace orvel
