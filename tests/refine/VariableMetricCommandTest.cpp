/*
 * Runs the variable-metric refinement command on a scripted unit-cell window and reads its outcome
 * back from the report in the pad. Silicon and corundum peaks fill the grid, the command is
 * clicked, and the helpers find result lines by their offset from a fixed heading, so the report's
 * line order is part of what is tested. Refusals are checked by the line that ends the report. The
 * last test bypasses the window and compares the objective and its gradient with independently
 * formed values.
 */
#include "refine/VariableMetricCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/Numerics.h"
#include "base/Titles.h"
#include "cell/CrystalSystem.h"
#include "refine/RefineFixture.h"
#include "refine/RefusalCase.h"
#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::CrLfLines;
using test::LineStartingWith;
using test::ScriptedWorld;
using test::Workbench;

// Anchor of the result block: the lines at offsets 1 to 6 below it hold the three lengths and the
// three angles.
constexpr const char* kResults = "Results with minimum  sq. deviation:";

// Silicon at 1.540593 Å typed with 4 decimals and read offset degrees high, started at a, with
// a and the zero ticked.
void Silicon(Workbench& b, const char* a, double offset = 0.05) {
    // The common offset has to be taken up by the zero: positions read 0.05° high give real minus
    // measured = −0.05.
    b.setCell(kCubic, {a, a, a, "90", "90", "90"});
    b.tick({0, 7});
    int row = 1;
    for (const auto& r : CellReflections("silicon"))
        b.setRow(row++, r.h, r.k, r.l, NumberText(r.twoTheta + offset));
}

std::string RunVariableMetric(Workbench& b) {
    // The busy state must be released on every way out, so this is checked after refusals and
    // errors as well as after complete runs.
    mnuDavidonFletcher_Click(b.world.ws, b.cell);
    EXPECT_FALSE(b.world.busy.busy());
    return b.pad();
}

double ResultValue(const std::string& pad, int line) {
    // The first ten characters hold the direct value; the reciprocal one stands further right on
    // the same line.
    return ParseNumberPrefix(LineStartingWith(pad, kResults, line).substr(0, 10));
}

TEST(VariableMetricCommand, RefinesACubicCellWithItsZero) {
    // a alone is free; b and c follow it in the objective, so the cubic cell is fitted.
    Workbench b;
    Silicon(b, "5.40");
    b.form.txtDetails[1].text = "300";
    const std::string pad = RunVariableMetric(b);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(ResultValue(pad, i), 5.4316, 0.5e-4 + 1e-9) << pad;
    EXPECT_EQ(LineStartingWith(pad, "zero error"),
              "zero error (2theta real - 2theta measured) = -0.0500");
    // The minimiser's own numbers come before the constraints and the sign change: the last
    // "solutie" line is the fitted shift, +0.05.
    const std::string shift = LineStartingWith(pad, "sq. dev. at cycle   ", -1);
    // Two parameters are free, so two "solutie" lines precede the deviation line, a* first and the
    // shift last. Stopping here also protects substr(7), which throws on a line shorter than seven
    // characters.
    ASSERT_EQ(shift.rfind("solutie", 0), 0u) << pad;
    EXPECT_NEAR(ParseNumberPrefix(shift.substr(7)), 0.05, 0.5e-4);
    EXPECT_EQ(LineStartingWith(pad, "sq. dev. at cycle   ", 1), kSeparatorLine);
}

TEST(VariableMetricCommand, AStartThatFitsReturnsAtOnce) {
    // Data computed from the starting cell itself: the objective and its gradient are 0 there,
    // the minimiser stops and the "solutie" lines repeat the start.
    Workbench b;
    b.setCell(kHexagonal, {"4.7605", "4.7605", "12.9956", "90", "90", "120"});
    b.tick({0, 2});
    // In the hexagonal cell a* = 1 / (a sin 60°), about 0.24256 here, and c* = 1/c, about 0.07695.
    // The minimiser works on these reciprocal values, so its "solutie" lines are compared with
    // them and not with the typed lengths.
    const double aStar = 1 / (4.7605 * std::sqrt(3.0) / 2), cStar = 1 / 12.9956;
    int row = 1;
    for (const auto& r : CellReflections("corundum")) {
        // This is 1/d² for γ* = 60°, where the cross term 2hk a*² cos γ* becomes hk a*². Bragg's
        // law then gives sin θ = λ/2 · √q.
        const double q =
            (r.h * r.h + r.k * r.k + r.h * r.k) * aStar * aStar + r.l * r.l * cStar * cStar;
        b.setRow(row++, r.h, r.k, r.l,
                 NumberText(2 * std::asin(1.540593 / 2 * std::sqrt(q)) * kDegreesPerRadian));
    }
    const std::string pad = RunVariableMetric(b);
    const std::string first = LineStartingWith(pad, "la iesire din fp, functia este ", 1);
    EXPECT_NEAR(ParseNumberPrefix(first.substr(7)), aStar, 1e-5) << pad;
    EXPECT_NEAR(ParseNumberPrefix(LineStartingWith(pad, "la iesire", 2).substr(7)), cStar, 1e-5);
    // The hexagonal angles whatever the minimiser left: γ 120, γ* 60.
    EXPECT_EQ(LineStartingWith(pad, kResults, 6).substr(0, 10), "120.0000  ");
    EXPECT_EQ(LineStartingWith(pad, kResults, 6).substr(17), " 60.0000  ");
    EXPECT_NEAR(ResultValue(pad, 1), 4.7605, 1e-4);
    EXPECT_NEAR(ResultValue(pad, 3), 12.9956, 1e-4);
}

TEST(VariableMetricCommand, ReportLayout) {
    Workbench b;
    Silicon(b, "5.43159", 0);
    // With the zero held, a* is the only free parameter and one "solutie" line appears. Another
    // ticked box would shift every later index in this test.
    b.form.chkRefine[7].value = false;
    b.form.txtDetails[1].text = "1";  // the minimiser stops after its second evaluation
    // Weight 0 keeps this reflection out of the sum, yet it still gets its row in the table, with
    // 0 in the last column.
    b.setRow(12, 2, 0, 0, "40", "0");
    const std::vector<std::string> lines = CrLfLines(RunVariableMetric(b));
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], kSeparatorLine);
    EXPECT_EQ(lines[1], kSeparatorLine);
    EXPECT_EQ(lines[2], "Direct and reciprocal values of the parameters:");
    EXPECT_EQ(lines[10].rfind("la iesire din fp, functia este ", 0), 0u);
    // The minimiser prints the reciprocal length: 1 / 5.43159 = 0.1841.
    EXPECT_EQ(lines[11].rfind("solutie0.18", 0), 0u);
    EXPECT_EQ(lines[12].rfind("sq. dev. at cycle   ", 0), 0u);
    EXPECT_EQ(lines[13], kSeparatorLine);
    EXPECT_EQ(lines[14], kSeparatorLine);
    EXPECT_EQ(lines[15], kResults);
    EXPECT_EQ(lines[23], "lambda = 1.540593");
    // A held zero of 0 must come through the report's sign change without a minus sign.
    EXPECT_EQ(lines[24], "zero error (2theta real - 2theta measured) = 0.0000");
    EXPECT_EQ(lines[25], kSeparatorLine);
    EXPECT_EQ(lines[38].substr(0, 12), "  2   0   0 ");
    EXPECT_EQ(lines[38].substr(lines[38].size() - 11), "    0.00000");
    EXPECT_EQ(lines.back(), kSeparatorLine);
}

TEST(VariableMetricCommand, RefusalsAndErrorsEndTheCommandWithOneLine) {
    const char* tooFew = "I don't have enough data... ...";
    // Each change starts from a valid silicon setup, so it alone causes the refusal. Emptying H in
    // row 5 ends the list after four reflections, whatever follows. The full grid is written with
    // setCell because setRow would append an empty row. A word in the cycles box ends in the
    // general error line, unlike the number 0.
    const test::RefusalCase cases[] = {
        {"nothing ticked", test::UntickAll, "Nothing to do...No refinement selected..."},
        {"four reflections", [](CellForm& f) { f.grid.setCell(5, datagrid::kH, ""); }, tooFew},
        {"no empty H cell",
         [](CellForm& f) {
             for (int r = 12; r < f.grid.Rows(); ++r)
                 for (int c = datagrid::kH; c <= datagrid::kWeight; ++c)
                     f.grid.setCell(r, c, c == datagrid::kPosition ? "28.4888" : "1");
         },
         tooFew},
        {"no cycle", [](CellForm& f) { f.txtDetails[1].text = "0"; },
         "Inconsistent value in the Steps field..."},
        {"wavelength 0", [](CellForm& f) { f.txt.text = "0"; }, "Wrong wavelength..."},
        {"cycles a word", [](CellForm& f) { f.txtDetails[1].text = "ten"; },
         "Unexpected error in mnuDavidonFletcher routine."},
    };
    for (const test::RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case keeps one change from reaching the next.
        Workbench b;
        Silicon(b, "5.40");
        c.change(b.form);
        const std::vector<std::string> lines = CrLfLines(RunVariableMetric(b));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
    // The data may fill every row but the spare last one.
    Workbench b;
    Silicon(b, "5.40");
    // Stopping one row short leaves the last H cell empty, which ends the list. In this range
    // setRow has no need to grow the grid, so the bound stays put.
    for (int r = 12; r < b.form.grid.Rows() - 1; ++r)
        b.setRow(r, 1, 1, 1, "28.4888");
    EXPECT_TRUE(b.form.grid.cell(b.form.grid.Rows() - 1, datagrid::kH).empty());
    EXPECT_EQ(CrLfLines(RunVariableMetric(b)).back(), kSeparatorLine);
}

TEST(VariableMetricCommand, TheObjectiveIsTheSumOfSquaredResidualsWithTheTies) {
    ScriptedWorld world;
    Reflections rs;
    // Reflections carry θ, while the fixture lists 2θ, hence the halving.
    for (const auto& r : CellReflections("silicon"))
        rs.push_back({static_cast<std::int16_t>(r.h), static_cast<std::int16_t>(r.k),
                      static_cast<std::int16_t>(r.l), r.twoTheta / 2, 1.0});
    rs[2].weight = 3;
    ParameterVector p(8);
    p(1) = p(2) = p(3) = 0.19;
    p(4) = p(5) = p(6) = 90;
    p(7) = 1.540593;
    const std::vector<int> free{1, 8};
    const CellTie tie = TieOfCrystalSystem(0);
    // Each call works on a fresh copy of p, so evaluations don't affect one another. The trial
    // values go in through the vector {a, z}, in the order of the free elements 1 and 8.
    auto objective = [&](double a, double z, Vector& g) {
        double F = 0;
        ParameterVector q = p;
        CellObjectiveAndGradient(world.ws, free, tie, rs, q, Vector{a, z}, F, g);
        EXPECT_EQ(q(2), a);  // b* and c* follow a*
        EXPECT_EQ(q(3), a);
        EXPECT_EQ(q(8), z);
        return F;
    };
    Vector g(2), unused(2);
    // The trial point differs from p in both free elements, so a sum taken at the old values would
    // not match.
    const double F = objective(0.185, 0.02, g);
    ParameterVector at = p;
    at(1) = at(2) = at(3) = 0.185;
    at(8) = 0.02;
    EXPECT_DOUBLE_EQ(F, SumOfSquaredResiduals(at, rs));
    // The gradient against central differences of F.
    const double h = 1e-7;
    // Shifting a moves b* and c* along with it, so g(1) must be the derivative with all three
    // lengths tied, not that of a* alone.
    EXPECT_NEAR(g(1),
                (objective(0.185 + h, 0.02, unused) - objective(0.185 - h, 0.02, unused)) / (2 * h),
                std::fabs(g(1)) * 1e-3);
    EXPECT_NEAR(g(2),
                (objective(0.185, 0.02 + h, unused) - objective(0.185, 0.02 - h, unused)) / (2 * h),
                std::fabs(g(2)) * 1e-3);
    EXPECT_EQ(world.pad(), "");
    // A fault (an index product beyond 16 bits) is reported and leaves F as it stood.
    rs[0].h = 200;
    double F2 = 5;
    Vector g2(2);
    ParameterVector q = p;
    CellObjectiveAndGradient(world.ws, free, tie, rs, q, Vector{0.185, 0}, F2, g2);
    EXPECT_EQ(F2, 0);
    EXPECT_EQ(world.pad(), "error in the function evaluation-conjugated gradients\r\n");
}

}  // namespace
}  // namespace orvel
