/*
 * Checks mnuLeastSquares_Click through the text it leaves on the pad: helpers fill a Workbench
 * window with a known crystal, run the command and cut numbers out of the report by line offset
 * and column. The tests share these offsets, so a change in the report layout shows up in several
 * of them at once. The cell, the ticked boxes, the reflection rows and any changed setting must be
 * in the window before the run, which reads them from there. Settings and flags stay in a
 * Workbench after a run, so independent cases build a new one.
 */
#include "refine/GaussNewtonCommand.h"

#include <gtest/gtest.h>

#include <array>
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
using test::Workbench;

using Cell = std::array<const char*, 6>;

// The six direct values of the result block (the first column of its seven lines).
std::vector<double> ResultCell(const std::string& pad) {
    std::vector<double> cell;
    for (int i = 1; i <= 6; ++i)
        cell.push_back(ParseNumberPrefix(
            LineStartingWith(pad, "Results with minimum  sq. deviation:", i).substr(0, 10)));
    return cell;
}

std::string ZeroLine(const std::string& pad) {
    return LineStartingWith(pad, "zero error (2theta real - 2theta measured) = ");
}

// The sums of the "sq. dev. at cycle" lines.
std::vector<double> CycleSums(const std::string& pad) {
    std::vector<double> sums;
    // The prefix has single spaces only, so the first double space is the one after the cycle
    // number, however many digits that has: in "sq. dev. at cycle 10  0.5" the sum starts two
    // characters further on. The sums keep the order of the cycles.
    for (const std::string& line : CrLfLines(pad))
        if (line.rfind("sq. dev. at cycle ", 0) == 0)
            sums.push_back(ParseNumberPrefix(line.substr(line.find("  ") + 2)));
    return sums;
}

// The report of one run; the weight notice counts as shown.
std::string RunGaussNewton(Workbench& b) {
    // With the flag set the command has no notice to show, so the run needs no scripted answer.
    // The refusal cases run through here too, so the busy check also covers runs that end early.
    b.form.gaussNewtonWeightNoticeShown = true;
    mnuLeastSquares_Click(b.world.ws, b.cell);
    EXPECT_FALSE(b.world.busy.busy());
    return b.pad();
}

// A real cell of the fixture at 1.540593 Å, typed with 4 decimals and read 0.05° high.
void RealCell(Workbench& b, const char* name, int system, const Cell& start,
              std::initializer_list<int> ticked, bool swapped = false) {
    b.setCell(system, {start.begin(), start.end()});
    b.tick(ticked);
    // Row 0 holds the headings, so reflections start at row 1. Adding 0.05° to each true angle
    // makes real minus measured equal to -0.05, which is the zero error a run with box 7 ticked
    // has to find.
    int row = 1;
    for (const auto& r : CellReflections(name)) {
        // A cubic spacing depends on h² + k² + l², so h and l may trade places. A hexagonal one
        // depends on h² + hk + k² and on l separately, so only h and k may; the last branch below
        // therefore suits no other system.
        const std::string position = NumberText(r.twoTheta + 0.05);
        // Cubic: l k h; hexagonal: k h l. Either names the same reflection.
        if (!swapped)
            b.setRow(row++, r.h, r.k, r.l, position);
        else if (system == kCubic)
            b.setRow(row++, r.l, r.k, r.h, position);
        else
            b.setRow(row++, r.k, r.h, r.l, position);
    }
}

// Without this call the fixture's own count applies, which is ten.
void SetCycles(Workbench& b, const char* cycles) {
    b.form.txtDetails[1].text = cycles;
}

TEST(GaussNewtonCommand, RefinesRealCellsInEitherIndexOrder) {
    struct Case {
        const char* name;
        int system;
        Cell start;
        std::initializer_list<int> ticked;
        std::array<double, 6> cell;
    } cases[] = {
        {"silicon",
         0,
         {"5.40", "5.40", "5.40", "90", "90", "90"},
         {0, 7},
         {5.4316, 5.4316, 5.4316, 90, 90, 90}},
        {"corundum",
         4,
         {"4.70", "4.70", "13.05", "90", "90", "120"},
         {0, 2, 7},
         {4.7605, 4.7605, 12.9956, 90, 90, 120}},
    };
    for (const Case& c : cases)
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? " swapped" : ""));
            Workbench b;
            RealCell(b, c.name, c.system, c.start, c.ticked, swapped);
            const std::string pad = RunGaussNewton(b);
            const std::vector<double> cell = ResultCell(pad);
            // Printed values step by 0.0001, so a tolerance of half a step accepts only the
            // expected one: 5.4315 in place of 5.4316 would be off by a whole step. The extra 1e-9
            // absorbs the binary rounding of the parsed numbers.
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_NEAR(cell[i], c.cell[i], 0.5e-4 + 1e-9) << pad;
            EXPECT_EQ(ZeroLine(pad), "zero error (2theta real - 2theta measured) = -0.0500");
            // Ten cycles, converged long before the last.
            const std::vector<double> sums = CycleSums(pad);
            // Asserted, because back() on an empty vector is undefined.
            ASSERT_EQ(sums.size(), 10u);
            EXPECT_LT(sums.back(), 1e-8);
            // A failed solve writes a line naming PseudoInverse and the run goes on, so only the
            // absence of that text shows that each of the ten solves succeeded.
            EXPECT_EQ(pad.find("PseudoInverse"), std::string::npos);
        }
}

TEST(GaussNewtonCommand, ReportsTheCycleOfSmallestSum) {
    // Silicon from a = 4 with the wavelength ticked beside a (which it trades against) and the
    // zero: the second and third cycles end worse than the first, whose vector is reported, as
    // a run of one cycle reports it.
    const Cell start{"4.0", "4.0", "4.0", "90", "90", "90"};
    // The two runs differ in nothing but the cycle count.
    Workbench three, one;
    RealCell(three, "silicon", kCubic, start, {0, 6, 7});
    RealCell(one, "silicon", kCubic, start, {0, 6, 7});
    SetCycles(three, "3");
    SetCycles(one, "1");
    const std::string threePad = RunGaussNewton(three), onePad = RunGaussNewton(one);
    const std::vector<double> sums = CycleSums(threePad);
    ASSERT_EQ(sums.size(), 3u);
    // The first sum has to be strictly the smallest, or the comparison below would say nothing
    // about which cycle is chosen.
    EXPECT_LT(sums[0], sums[1]);
    EXPECT_LT(sums[0], sums[2]);
    const std::string results = "Results with minimum  sq. deviation:";
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(LineStartingWith(threePad, results, i), LineStartingWith(onePad, results, i));
    EXPECT_EQ(LineStartingWith(threePad, "  H   K   L", 1),
              LineStartingWith(onePad, "  H   K   L", 1));
}

// Pins the position of the report's blocks for one cycle. The extra reflection goes into row 12,
// directly after silicon's eleven, because an empty H cell in between would end the list before
// it.
TEST(GaussNewtonCommand, ReportLayoutOfOneCycle) {
    Workbench b;
    RealCell(b, "silicon", kCubic, {"5.43159", "5.43159", "5.43159", "90", "90", "90"}, {0});
    SetCycles(b, "1");
    // A reflection of weight 0 stays in the table and moves nothing.
    b.setRow(12, 2, 0, 0, "40", "0");
    const std::vector<std::string> lines = CrLfLines(RunGaussNewton(b));
    // Guards the fixed indexes below, which reach up to 24.
    ASSERT_GE(lines.size(), 25u);
    EXPECT_EQ(lines[0], kSeparatorLine);
    EXPECT_EQ(lines[1], kSeparatorLine);
    EXPECT_EQ(lines[2], "Direct and reciprocal values of the parameters:");
    EXPECT_EQ(lines[3], "  5.4316           0.1841  ");
    EXPECT_EQ(lines[10].rfind("sq. dev. at cycle 1  ", 0), 0u);
    EXPECT_EQ(lines[11], kSeparatorLine);
    EXPECT_EQ(lines[12], kSeparatorLine);
    EXPECT_EQ(lines[13], "Results with minimum  sq. deviation:");
    EXPECT_EQ(lines[21], "lambda = 1.540593");
    // Only a is ticked, so the zero error stays 0.0000 although the typed angles are all 0.05°
    // high.
    EXPECT_EQ(lines[22], "zero error (2theta real - 2theta measured) = 0.0000");
    EXPECT_EQ(lines[23], kSeparatorLine);
    EXPECT_EQ(lines[24], kReflectionTableHeader);
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 12), "  2   0   0 ");
    EXPECT_EQ(lines[lines.size() - 2].substr(lines[lines.size() - 2].size() - 11), "    0.00000");
    EXPECT_EQ(lines.back(), kSeparatorLine);
    // 25 lines up to and including the table header, 12 reflections and the closing separator make
    // 38.
    EXPECT_EQ(lines.size(), 38u);
}

TEST(GaussNewtonCommand, HexagonalCyclesKeepTheHexagonalAngles) {
    Workbench b;
    RealCell(b, "corundum", kHexagonal, {"4.70", "4.70", "13.05", "90", "90", "120"}, {0, 2});
    SetCycles(b, "2");
    const std::string pad = RunGaussNewton(b);
    const std::string results = "Results with minimum  sq. deviation:";
    // Column 17 starts the reciprocal value. For a hexagonal cell γ* = 180 - 120 = 60, while α*
    // and β* stay 90; only the two lengths are ticked, so the cycles must not disturb these
    // angles.
    EXPECT_EQ(LineStartingWith(pad, results, 4).substr(17), " 90.0000  ");
    EXPECT_EQ(LineStartingWith(pad, results, 5).substr(17), " 90.0000  ");
    EXPECT_EQ(LineStartingWith(pad, results, 6).substr(17), " 60.0000  ");
    EXPECT_EQ(LineStartingWith(pad, results, 6).substr(0, 10), "120.0000  ");
}

TEST(GaussNewtonCommand, ALowSymmetryCellConvergesOverCycles) {
    // Monoclinic a = 5, b = 6, c = 7 Å, β = 100°, started off in every free parameter: β* is
    // within 0.0001° of 80° after the second cycle.
    const double a = 5, bb = 6, c = 7, beta = 100 / kDegreesPerRadian, lambda = 1.540593;
    Workbench b;
    b.setCell(kMonoclinic, {"5.02", "5.98", "7.03", "90", "100.5", "90"});
    b.tick({0, 1, 2, 4});
    SetCycles(b, "2");
    // Pairs such as 1 0 1 and -1 0 1 differ only in the sign of the term with hl cos β, and that
    // difference is what separates β from a and c.
    const int hkl[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},  {1, 1, 0}, {1, 0, 1}, {-1, 0, 1},
                          {0, 1, 1}, {1, 1, 1}, {-1, 1, 1}, {2, 0, 0}, {0, 2, 1}, {1, 2, -1}};
    int row = 1;
    for (const auto& t : hkl) {
        const double h = t[0], k = t[1], l = t[2], sb = std::sin(beta);
        // q is 1/d² of a monoclinic cell, and Bragg's law turns it into 2θ. For 1 0 0 it is 1/(5
        // sin 100°)² = 0.04124, so 1/d = 0.20309, sin θ = 0.7703 · 0.20309 = 0.15644 and 2θ is
        // about 18.00°. Typing the angle with 4 decimals limits how closely β* can come out.
        const double q = (h * h / (a * a) + k * k * sb * sb / (bb * bb) + l * l / (c * c) -
                          2 * h * l * std::cos(beta) / (a * c)) /
                         (sb * sb);
        const double twoTheta = 2 * std::asin(lambda / 2 * std::sqrt(q)) * kDegreesPerRadian;
        b.setRow(row++, t[0], t[1], t[2], FormatWithMask(twoTheta, "0.0000"));
    }
    const std::string pad = RunGaussNewton(b);
    const double betaStar = ParseNumberPrefix(
        LineStartingWith(pad, "Results with minimum  sq. deviation:", 5).substr(17));
    EXPECT_NEAR(betaStar, 80, 0.0001 + 1e-9) << pad;
}

TEST(GaussNewtonCommand, SolvesThatAllFailLeaveTheStart) {
    // Every weight 0: each solve fails its pivot test, the sums are all 0, and the result is the
    // starting cell with a zero error of 0.
    Workbench b;
    RealCell(b, "silicon", kCubic, {"5.40", "5.40", "5.40", "90", "90", "90"}, {0, 7});
    SetCycles(b, "3");
    for (int r = 1; r <= 11; ++r)
        b.form.grid.setCell(r, datagrid::kWeight, "0");
    const std::string pad = RunGaussNewton(b);
    const std::vector<std::string> lines = CrLfLines(pad);
    // Each failure message must directly follow the sum of its own cycle. The loop stops one line
    // early so that lines[i + 1] exists, and the final count of 3 shows that a failed solve does
    // not end the run.
    int failures = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("sq. dev. at cycle ", 0) == 0) {
            EXPECT_EQ(lines[i].substr(lines[i].size() - 3), "  0");
            EXPECT_EQ(lines[i + 1], "Unexpected error in PseudoInverse routine; still trying...");
            ++failures;
        }
    EXPECT_EQ(failures, 3);
    EXPECT_NEAR(ResultCell(pad)[0], 5.40, 1e-9);
    EXPECT_EQ(ZeroLine(pad), "zero error (2theta real - 2theta measured) = 0.0000");
}

TEST(GaussNewtonCommand, RefusalsAndErrorsEndTheCommandWithOneLine) {
    const char* unexpected = "Unexpected error in mnuLeastSquares routine.";
    // Each case spoils one thing in a window that would otherwise refine. Emptying H in row 5 ends
    // the list after four reflections. 40000 exceeds 32767, the largest signed 16-bit value; an
    // index of 200 fits by itself, but 200 · 200 = 40000 does not.
    const test::RefusalCase cases[] = {
        {"nothing ticked", test::UntickAll, "Nothing to do...No refinement selected..."},
        {"four reflections", [](CellForm& f) { f.grid.setCell(5, datagrid::kH, ""); },
         "I don't have enough data... ..."},
        {"no cycle", [](CellForm& f) { f.txtDetails[1].text = "0"; },
         "Inconsistent value in the Steps field..."},
        {"wavelength 0", [](CellForm& f) { f.txt.text = "0"; }, "Wrong wavelength..."},
        {"cell refused", [](CellForm& f) { f.txtRefine[0].text = "0"; },
         "Incorrect starting cell parameters. Try again."},
        {"cycles a word", [](CellForm& f) { f.txtDetails[1].text = "ten"; }, unexpected},
        {"cycles beyond 16 bits", [](CellForm& f) { f.txtDetails[1].text = "40000"; }, unexpected},
        {"an index product beyond 16 bits",
         [](CellForm& f) { f.grid.setCell(3, datagrid::kH, "200"); }, unexpected},
    };
    for (const test::RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench b;
        RealCell(b, "silicon", kCubic, {"5.40", "5.40", "5.40", "90", "90", "90"}, {0, 7});
        // The change comes after the filling, which would otherwise overwrite it.
        c.change(b.form);
        const std::vector<std::string> lines = CrLfLines(RunGaussNewton(b));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
    // Nothing ticked: the starting values are written first.
    Workbench b;
    // Two separators, the title, seven cell lines and the refusal make the 11 lines expected
    // below.
    RealCell(b, "silicon", kCubic, {"5.40", "5.40", "5.40", "90", "90", "90"}, {});
    const std::vector<std::string> lines = CrLfLines(RunGaussNewton(b));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[2], "Direct and reciprocal values of the parameters:");
}

TEST(GaussNewtonCommand, TheWeightNoticeComesOnce) {
    Workbench b;
    RealCell(b, "silicon", kCubic, {"5.40", "5.40", "5.40", "90", "90", "90"}, {0, 7});
    // Calls the command directly, because RunGaussNewton would set the very flag under test. One
    // answer is scripted for two runs. The command has its own flag, so the one of the other least
    // squares command must still be false at the end.
    b.form.lsqWeightNoticeShown = false;
    b.world.messages.answer(MsgAnswer::Ok);
    mnuLeastSquares_Click(b.world.ws, b.cell);
    mnuLeastSquares_Click(b.world.ws, b.cell);
    ASSERT_EQ(b.world.messages.shown.size(), 1u);
    EXPECT_EQ(b.world.messages.shown[0].text.rfind("The Weight column must contain", 0), 0u);
    EXPECT_TRUE(b.form.gaussNewtonWeightNoticeShown);
    EXPECT_FALSE(b.form.lsqWeightNoticeShown);
}

}  // namespace
}  // namespace orvel
