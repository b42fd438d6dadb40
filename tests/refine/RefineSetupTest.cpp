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
using test::FreshInput;
using test::LineStartingWith;
using test::ReciprocalCellStandIn;
using test::ScriptedWorld;
using test::SetRow;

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
    double x = trueTwoTheta;
    for (int i = 0; i < 100; ++i)
        x = trueTwoTheta + Distortion(x);
    return x;
}

// Silicon as internal standard: the standard grid pairs its true and its distorted 2θ, and the
// data grid holds the distorted peaks.
RefineInput CalibratedSilicon() {
    RefineInput in = FreshInput("2 theta");
    in.crystalSystem = 0;
    in.cell = {"5.40", "5.40", "5.40", "90", "90", "90"};
    in.refine[box::kA] = in.refine[box::kZero] = true;
    in.useStandard = true;
    int row = 1;
    for (const auto& r : CellReflections("silicon")) {
        const std::string observed = NumberText(Observed(r.twoTheta));
        in.standard.text(row, 0) = NumberText(r.twoTheta);
        in.standard.text(row, 1) = observed;
        SetRow(in, row++, r.h, r.k, r.l, observed);
    }
    return in;
}

TEST(Calibration, RecoversAKnownCubicFromSiliconAsInternalStandard) {
    ScriptedWorld world;
    RefineInput in = CalibratedSilicon();
    const Vector c = usestandard(world.ws, in);
    EXPECT_EQ(world.pad(), kCalibrationWarning);
    const double expected[] = {0.02, -1.5e-3, 2e-5, -1e-7, 0, 0, 0, 0, 0};
    for (int j = 1; j <= 9; ++j)
        EXPECT_NEAR(c(j), expected[j - 1], 1e-9 * std::pow(10.0, -2 * (j - 1)) + 1e-18) << j;

    // The command subtracts P from every position, then refines the true cell and no zero.
    ScriptedWorld run;
    RefineSession session;
    session.lsqWeightNoticeShown = true;
    in = CalibratedSilicon();
    mnuCELLLSTSQ_Click(run.ws, session, in, ReciprocalCellStandIn);
    const std::string pad = run.pad();
    EXPECT_EQ(LineStartingWith(pad, "Correction applied to data", 1),
              "  0.008778 28.438800");  // 111 read at 28.4300, P = -0.008778 there
    EXPECT_EQ(LineStartingWith(pad, "Results :", 1).substr(0, 9), "  5.43159");
    EXPECT_EQ(LineStartingWith(pad, "zero error").substr(45, 7), "0.0000(");
    EXPECT_EQ(in.data.text(1, 4), NumberText(Observed(28.4388)));  // the grid keeps its values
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
    const std::vector<std::pair<const char*, const char*>> three = {
        {"20", "20.1"}, {"30", "30.3"}, {"40", "40.2"}};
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
        ScriptedWorld world;
        RefineInput in = FreshInput();
        in.polynomialDegree = c.degree;
        int row = 1;
        for (const auto& [t, o] : c.pairs) {
            in.standard.text(row, 0) = t;
            in.standard.text(row++, 1) = o;
        }
        const Vector coef = usestandard(world.ws, in);
        EXPECT_EQ(in.polynomialDegree, c.rewritten);
        EXPECT_EQ(world.pad(), c.pad);
        for (int j = 1; j <= 9; ++j) {
            const double e =
                j <= static_cast<int>(c.coefficients.size()) ? c.coefficients[j - 1] : 0.0;
            EXPECT_NEAR(coef(j), e, 1e-9) << j;
        }
    }
}

TEST(Calibration, TheStandardGridKeepsTwoRowsBelowTheList) {
    ScriptedWorld world;
    RefineInput in = FreshInput();
    for (int r = 1; r <= 17; ++r) {
        in.standard.text(r, 0) = NumberText(10 * r);
        in.standard.text(r, 1) = NumberText(10 * r + 0.1);
    }
    usestandard(world.ws, in);
    EXPECT_EQ(in.standard.rows(), 22);  // grown at rows 17 and 18
}

TEST(Calibration, APolynomialThatOverflowsCorrectsNothing) {
    const Vector c{0, 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(EvalCorrectionPolynomial(3, c), 9);
    EXPECT_EQ(EvalCorrectionPolynomial(1e300, c), 0);
    // Every power is formed, also where its coefficient is 0.
    EXPECT_EQ(EvalCorrectionPolynomial(1e40, Vector{1, 0, 0, 0, 0, 0, 0, 0, 0}), 0);
}

TEST(CompareCalcObs, AReflectionBeyondNinetyDegreesCannotBeEvaluated) {
    const Vector R{0.2, 0.2, 0.2, 90, 90, 90};
    const CalcObs ok = CompareCalcObs(R, 1.54, 0.1, {1, 1, 1, 0, 1}, 13.0);
    EXPECT_FALSE(ok.failed);
    EXPECT_NEAR(ok.thetaCorr, 13.05, 1e-12);
    EXPECT_NEAR(ok.dCalc, 1 / (0.2 * std::sqrt(3.0)), 1e-12);
    EXPECT_NEAR(ok.dDiff, ok.dCalc - 1.54 / 2 / std::sin(13.05 / 57.29577951307855), 1e-12);
    EXPECT_NEAR(ok.thetaDiff, ok.thetaCalc - 13.05, 1e-12);

    const CalcObs beyond = CompareCalcObs(R, 1.54, 0, {5, 5, 5, 0, 1}, 80.0);
    EXPECT_TRUE(beyond.failed);
    EXPECT_EQ(beyond.thetaCorr, 0);                                             // not reached
    EXPECT_TRUE(CompareCalcObs(R, 1.54, 0, {200, 200, 0, 0, 1}, 80.0).failed);  // 16-bit h²
}

TEST(ReflectionTable, AFailedRowIsAnnouncedAndTheTableGoesOn) {
    ScriptedWorld world;
    const Vector R{0.2, 0.2, 0.2, 90, 90, 90};
    WriteReflectionTable(world.ws, R, 1.54, 0, {{5, 5, 5, 0, 0}, {1, 0, 0, 0, 1}}, {80.0, 8.85});
    const auto lines = CrLfLines(world.pad());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Error - can not evaluate parameters.");
    EXPECT_EQ(lines[3].substr(0, 22), "  5   5   5 160.0000  ");
    EXPECT_EQ(lines[4].substr(0, 12), "  1   0   0 ");
}

}  // namespace
}  // namespace orvel
