/*
 * Turns peak positions between spacing, θ, 2θ and energy and checks the texts that come back. The
 * first tests call the conversion functions directly; the later ones run the menu commands on the
 * form's grids, where rows, headings and data type have to follow the result. User answers are
 * queued before the call that asks for them, and the pad collects the lines written. The box holds
 * a wavelength, or the detector angle 2θ when energy is one of the kinds.
 */
#include "cell/UnitConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/TextRules.h"
#include "cell/CellFixture.h"
#include "cell/DataType.h"
#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::ScriptedWorld;
using Column = std::vector<std::string>;

// Dividing a whole number by 1000 gives the double nearest to the decimal literal, so the tests
// can compare with EXPECT_EQ: 28.4469 becomes 28447 / 1000, the same double as 28.447.
double Rounded3(const std::string& text) {
    return std::round(ParseNumberPrefix(text) * 1000) / 1000;
}

// For d = 3.135 and λ = 1.540562, λ / 2d is 0.2457, so θ is 14.223 and 2θ 28.447. For energy the
// box is halved first: a box of 10 gives sin 5° = 0.08716, and 12.398 / (2 · 2 · 0.08716) is about
// 35.56 keV for d = 2.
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
        // The pad is compared whole below, so each case needs a world of its own.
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
    // λ cancels on the way through the spacing, so θ is just half of 2θ; -1 ends the column like
    // an empty text.
    texts = ConvertPositions(w.ws, kKindTwoTheta, kKindTheta, {"20", "30", "-1", "40"}, "1.5");
    EXPECT_EQ(texts, (Column{"10.00", "15.00"}));
    texts = ConvertPositions(w.ws, kKindTwoTheta, kKindTheta, {"20", "30"}, "1.5");
    EXPECT_EQ(texts, (Column{"10.00", "15.00"}));  // a column full to its end
    // Ending at the first value is a success with an empty column, not a refusal.
    texts = ConvertPositions(w.ws, kKindTwoTheta, kKindTheta, {"", "30"}, "1.5");
    EXPECT_EQ(texts, Column{});
}

// A column that cannot be converted as a whole is refused: the failure line, no result, and no
// "Conversion done..." (nor an arcsine failure line) on the pad.
TEST(UnitConversions, RefusesAColumnThatCannotBeConvertedAsAWhole) {
    // Some columns begin with a value that converts, such as 3.135 before 0.75, where λ / 2d is
    // 1.027: one bad value discards the results before it. At 2θ = 400 the sine of 200° is -0.342,
    // which gives d = -2.19.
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

// With equal kinds no formula needs the box, so the 0 that refuses a real conversion is accepted
// here.
TEST(UnitConversions, NoValueToConvertNeedsNoWavelength) {
    ScriptedWorld w;
    EXPECT_EQ(ConvertPositions(w.ws, kKindSpacing, kKindSpacing, {"2"}, "0"), Column{"2.00"});
}

// The question counts columns from 1 and the result from 0, so 2 becomes 1. An empty answer or one
// that is no number ends quietly; 0 and 3 also write the failure line.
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

// ---- The window's commands ---------------------------------------------------------------

using ConversionCommands = test::CellTest;
using Texts = std::vector<std::string>;

TEST_F(ConversionCommands, TheDataGridConvertsColumnFourAndTakesTheNewDataType) {
    // The data type set before the command is 0 for 2θ, 1 for θ and 2 for d. With λ = 1.5 a θ of
    // 20 gives 1.5 / (2 · 0.34202) = 2.193, and 30 gives 1.5.
    const struct {
        void (*command)(Context&, CellSession&);
        std::int16_t from;
        const char* box;
        Texts column;
        const char* heading;
        std::vector<double> converted;  // rows 1.., rounded to three decimals
    } cases[] = {
        {mnuChangeDataTo2theta_Click, 2, "1.540562", {"3.135"}, "2 theta", {28.447}},
        {mnuChangeDataToTheta_Click, 2, "1.540562", {"3.135"}, "theta", {14.223}},
        {mnuChangeDataToD_Click, 0, "1.540562", {"45"}, "d /A", {2.013}},
        {mnuChangeDataToEnergy_Click, 2, "10", {"2"}, "E /keV", {35.563}},
        // Only the rows down to the first empty one; the heading changes all the same.
        {mnuChangeDataToD_Click, 1, "1.5", {"20", "30", "", "40"}, "d /A", {2.193, 1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        // Loading anew brings the grid back to 20 rows; otherwise the two rows added by each
        // conversion would pile up from case to case.
        Form_Load(w.ws, cell);
        mnuSetDataType_Click(w.ws, cell, c.from);
        form.txt.text = c.box;
        for (std::size_t i = 0; i < c.column.size(); ++i)
            grid.setCell(static_cast<int>(i) + 1, 4, c.column[i]);
        c.command(w.ws, cell);
        EXPECT_EQ(grid.cell(0, 4), c.heading);
        EXPECT_EQ(grid.Rows(), 22) << "two rows more";
        for (std::size_t i = 0; i < c.converted.size(); ++i)
            EXPECT_EQ(Rounded3(grid.cell(static_cast<int>(i) + 1, 4)), c.converted[i]) << i;
        for (std::size_t i = c.converted.size(); i < c.column.size(); ++i)
            EXPECT_EQ(grid.cell(static_cast<int>(i) + 1, 4), c.column[i]) << i;
        EXPECT_EQ(LastLine(), kConversionDone);
    }
}

TEST_F(ConversionCommands, ARefusedConversionLeavesTheColumnTheDataTypeAndTheRows) {
    const struct {
        const char* box;
        const char* value;
    } cases[] = {{"0", "3.135"}, {"1.540562", "0.75"}};  // λ = 0; λ / 2d beyond 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Form_Load(w.ws, cell);
        form.txt.text = c.box;
        // 3.5 alone would convert; it shows that a bad second row also keeps the first from being
        // written.
        grid.setCell(1, 4, "3.5");
        grid.setCell(2, 4, c.value);
        mnuChangeDataTo2theta_Click(w.ws, cell);
        EXPECT_EQ(LastLine(), kConversionFailed);
        // Inside these tests Column is the fixture's function that reads grid rows, not the alias
        // above, so the list type is spelled Texts.
        EXPECT_EQ(Column(grid, 4, 2), (Texts{"3.5", c.value}));
        EXPECT_EQ(grid.cell(0, 4), "d /A");
        EXPECT_TRUE(form.menus.mnuSetDataTypeChecked[2]);
        EXPECT_EQ(grid.Rows(), 20);
    }
}

TEST_F(ConversionCommands, TheStandardGridConvertsTheColumnAskedFor) {
    form.txt.text = "1.540562";
    grid1.setCell(1, 0, "3.135");
    grid1.setCell(1, 1, "3.137");
    // The index depends on the order of the table, so the item's name is checked before the
    // conversion is used.
    const StandardGridConversion& dTo2theta = kStandardGridConversions[4];
    ASSERT_STREQ(dTo2theta.item, "mnuChangeStdDataFromdTo2theta");
    w.input.answer("2");
    ChangeStandardData(w.ws, cell, dTo2theta);
    EXPECT_EQ(grid1.cell(1, 0), "3.135");
    EXPECT_EQ(Rounded3(grid1.cell(1, 1)), 28.428);
    EXPECT_EQ(grid1.Rows(), 22);
    EXPECT_EQ(grid.cell(0, 4), "d /A") << "the data type is not touched";

    // The first column still holds d after the run above, so the same conversion applies to it and
    // adds another two rows.
    w.input.answer("1");
    ChangeStandardData(w.ws, cell, dTo2theta);
    EXPECT_EQ(Rounded3(grid1.cell(1, 0)), 28.447);
    EXPECT_EQ(grid1.Rows(), 24);

    w.input.answer("");  // Cancel
    ChangeStandardData(w.ws, cell, dTo2theta);
    EXPECT_EQ(grid1.Rows(), 24);
    EXPECT_EQ(Rounded3(grid1.cell(1, 0)), 28.447);
}

}  // namespace
}  // namespace orvel
