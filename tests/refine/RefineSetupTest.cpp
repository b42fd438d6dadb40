/*
 * Checks the internal-standard calibration and the tabulated comparison of calculated and observed
 * angles. The calibration fits a polynomial P to observed minus true 2θ, as a function of the
 * observed value, and the refinement then works on x − P(x). Synthetic peaks are made by running
 * that relation backwards, so the fitted coefficients and the refined silicon cell are known
 * beforehand. The remaining tests drive the fit's limits, the polynomial's overflow and
 * reflections that have no Bragg angle, expecting zeros or a message in the pad.
 */
#include "refine/RefineSetup.h"

#include <cmath>

#include <gtest/gtest.h>

#include "refine/LeastSquaresCommand.h"
#include "refine/RefineFixture.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::CrLfLines;
using test::LineStartingWith;
using test::ScriptedWorld;
using test::Workbench;

// The cases compare the whole pad, so a failed calibration has to write this text alone, without
// the warning below.
const std::string kCalibrationFailed =
    "Routine: usesStandard\r\n"
    "An error has occured...check the polynomial degree or the standard data....\r\n";
const std::string kCalibrationWarning =
    "I don't check for the consistency of your data. Beware...\r\n"
    "If the data type for standard is different from the experimental data you'll get a mess.\r\n";

// The error of an observed 2θ as a function of the observed 2θ.
double Distortion(double x) {
    return 0.02 - 1.5e-3 * x + 2e-5 * x * x - 1e-7 * x * x * x;
}

// The observed 2θ whose calibrated value x − P(x) is the true 2θ.
double Observed(double trueTwoTheta) {
    // The unknown x stands on both sides, so it is found by fixed-point iteration. The slope of
    // Distortion stays below 0.005 in size from 0 to 180°, so each pass shrinks the error at least
    // 200 times and 100 passes are ample.
    double x = trueTwoTheta;
    for (int i = 0; i < 100; ++i)
        x = trueTwoTheta + Distortion(x);
    return x;
}

// Silicon as internal standard: the standard grid pairs its true and its distorted 2θ, and the
// data grid holds the distorted peaks.
void FillCalibratedSilicon(Workbench& b) {
    b.setCell(kCubic, {"5.40"});
    b.tick({box::kA, box::kZero});
    b.form.chkRef.value = true;
    int row = 1;
    // Column 0 of the standard grid takes the true 2θ and column 1 the observed one. Both grids
    // get the same observed text, so the polynomial is applied exactly where it was fitted.
    for (const auto& r : CellReflections("silicon")) {
        const std::string observed = NumberText(Observed(r.twoTheta));
        b.form.grid1.setCell(row, 0, NumberText(r.twoTheta));
        b.form.grid1.setCell(row, 1, observed);
        b.setRow(row++, r.h, r.k, r.l, observed);
    }
}

TEST(Calibration, RecoversAKnownCubicFromSiliconAsInternalStandard) {
    Workbench fit;
    FillCalibratedSilicon(fit);
    const Vector c = usestandard(fit.world.ws, fit.form);
    EXPECT_EQ(fit.pad(), kCalibrationWarning);
    // The array counts from 0 and the fitted vector from 1. Coefficient j multiplies x^(j − 1), so
    // its tolerance shrinks by 100 per power: at x = 100 each term may be off by about 1e-9.
    const double expected[] = {0.02, -1.5e-3, 2e-5, -1e-7, 0, 0, 0, 0, 0};
    for (int j = 1; j <= 9; ++j)
        EXPECT_NEAR(c(j), expected[j - 1], 1e-9 * std::pow(10.0, -2 * (j - 1)) + 1e-18) << j;

    // The command subtracts P from every position, then refines the true cell and no zero.
    Workbench run;
    FillCalibratedSilicon(run);
    run.leastSquares();
    const std::string pad = run.pad();
    EXPECT_EQ(LineStartingWith(pad, "Correction applied to data", 1),
              "  0.008778 28.438800");  // 111 read at 28.4300, P = -0.008778 there
    EXPECT_EQ(LineStartingWith(pad, "Results :", 1).substr(0, 9), "  5.43159");
    // The polynomial has already removed the whole distortion, so the ticked zero has nothing left
    // to fit.
    EXPECT_EQ(LineStartingWith(pad, "zero error").substr(45, 7), "0.0000(");
    EXPECT_EQ(run.form.grid.cell(1, datagrid::kPosition),
              NumberText(Observed(28.4388)));  // the grid keeps its values
}

TEST(Calibration, DegreeAndStandardList) {
    struct Case {
        const char* what;
        const char* degree;
        const char* rewritten;
        std::vector<std::pair<const char*, const char*>> pairs;  // theoretical, observed
        std::string pad;
        std::vector<double> coefficients;  // 1..; the rest 0 (numpy's polyfit)
    };
    // The errors are 0.1, 0.3 and 0.2, with mean 0.2. For degree 1 the slope against the observed
    // values is 1.02 / 202.02 = 0.005049.
    const std::vector<std::pair<const char*, const char*>> three = {
        {"20", "20.1"}, {"30", "30.3"}, {"40", "40.2"}};
    // The rewritten text shows which degree boxes are changed: "2.5" is used as 2 but stays as
    // typed. A degree n needs n + 1 pairs, so degree 3 fails with three, and degree 1 fails when
    // the observed 0 leaves one pair.
    const Case cases[] = {
        {"degree 0 is the mean error", "0", "0", three, kCalibrationWarning, {0.2}},
        {"a negative degree is made positive",
         "-1",
         "1",
         three,
         kCalibrationWarning,
         {0.047520047520047536, 0.005049005049005049}},
        {"halves to even",
         "2.5",
         "2.5",
         three,
         kCalibrationWarning,
         {-1.1942959001782625, 0.09410168409290456, -0.0014780523999136774}},
        {"a word is degree 0", "x", "0", three, kCalibrationWarning, {0.2}},
        {"degree 9", "9", "9", three, kCalibrationFailed, {}},
        {"fewer pairs than terms", "3", "3", three, kCalibrationFailed, {}},
        {"an observed 0 ends the list",
         "1",
         "1",
         {{"20", "20.1"}, {"30", "0"}, {"40", "40.2"}},
         kCalibrationFailed,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench b;
        b.form.txtPolynom.text = c.degree;
        int row = 1;
        for (const auto& [t, o] : c.pairs) {
            b.form.grid1.setCell(row, 0, t);
            b.form.grid1.setCell(row++, 1, o);
        }
        const Vector coef = usestandard(b.world.ws, b.form);
        EXPECT_EQ(b.form.txtPolynom.text, c.rewritten);
        EXPECT_EQ(b.pad(), c.pad);
        for (int j = 1; j <= 9; ++j) {
            // A failed fit lists no coefficients, so all nine must come back 0, which amounts to
            // no correction.
            const double e =
                j <= static_cast<int>(c.coefficients.size()) ? c.coefficients[j - 1] : 0.0;
            EXPECT_NEAR(coef(j), e, 1e-9) << j;
        }
    }
}

TEST(Calibration, TheStandardGridKeepsTwoRowsBelowTheList) {
    Workbench b;
    for (int r = 1; r <= 17; ++r) {
        b.form.grid1.setCell(r, 0, NumberText(10 * r));
        b.form.grid1.setCell(r, 1, NumberText(10 * r + 0.1));
    }
    usestandard(b.world.ws, b.form);
    EXPECT_EQ(b.form.grid1.Rows(), 22);  // grown at rows 17 and 18
    EXPECT_EQ(b.form.grid1.Row(), 18);   // the row that ended the list
}

TEST(Calibration, APolynomialThatOverflowsCorrectsNothing) {
    const Vector c{0, 0, 1, 0, 0, 0, 0, 0, 0};
    // Only the x² coefficient is set, so 3 gives 9, while the square of 1e300 exceeds the range of
    // a double. In the last check 1e40 to the eighth power overflows, although the constant term
    // alone would give 1.
    EXPECT_EQ(EvalCorrectionPolynomial(3, c), 9);
    EXPECT_EQ(EvalCorrectionPolynomial(1e300, c), 0);
    // Every power is formed, also where its coefficient is 0.
    EXPECT_EQ(EvalCorrectionPolynomial(1e40, Vector{1, 0, 0, 0, 0, 0, 0, 0, 0}), 0);
}

TEST(CompareCalcObs, AReflectionBeyondNinetyDegreesCannotBeEvaluated) {
    const Vector R{0.2, 0.2, 0.2, 90, 90, 90};
    // The observed θ is the last argument; the reflection's own position is 0 here and must not be
    // used. Half of the 2θ zero shift is added: 13.0 + 0.1 / 2 = 13.05.
    const CalcObs ok = CompareCalcObs(R, 1.54, 0.1, {1, 1, 1, 0, 1}, 13.0);
    EXPECT_FALSE(ok.failed);
    EXPECT_NEAR(ok.thetaCorr, 13.05, 1e-12);
    EXPECT_NEAR(ok.dCalc, 1 / (0.2 * std::sqrt(3.0)), 1e-12);
    EXPECT_NEAR(ok.dDiff, ok.dCalc - 1.54 / 2 / std::sin(13.05 / 57.29577951307855), 1e-12);
    EXPECT_NEAR(ok.thetaDiff, ok.thetaCalc - 13.05, 1e-12);

    // For 555, 1/d = 0.2·√75 = 1.732, so sin θ = 1.54 / 2 · 1.732 = 1.33 and no angle exists.
    const CalcObs beyond = CompareCalcObs(R, 1.54, 0, {5, 5, 5, 0, 1}, 80.0);
    EXPECT_TRUE(beyond.failed);
    EXPECT_EQ(beyond.thetaCorr, 0);                                             // not reached
    EXPECT_TRUE(CompareCalcObs(R, 1.54, 0, {200, 200, 0, 0, 1}, 80.0).failed);  // 16-bit h²
}

TEST(CompareCalcObs, AFailedRowOfTheTableIsAnnouncedAndTheTableGoesOn) {
    ScriptedWorld world;
    const Vector R{0.2, 0.2, 0.2, 90, 90, 90};
    // The 555 row fails and is still listed with its observed 2θ, 2 · 80 = 160, right after the
    // error line.
    WriteReflectionTable(world.ws, R, 1.54, 0, {{5, 5, 5, 0, 0}, {1, 0, 0, 0, 1}}, {80.0, 8.85});
    const auto lines = CrLfLines(world.pad());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Error - can not evaluate parameters.");
    EXPECT_EQ(lines[3].substr(0, 22), "  5   5   5 160.0000  ");
    EXPECT_EQ(lines[4].substr(0, 12), "  1   0   0 ");
}

}  // namespace
}  // namespace orvel
