#include "refine/ReflectionResidual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::ScriptedWorld;
using Lines = std::vector<std::string>;

constexpr double kDeg = 57.29577951307855;

// A cubic reciprocal cell a* = 0.25 1/Å at λ = 1.5406 Å, zero shift z.
ParameterVector Cubic(double z = 0) {
    ParameterVector p(8);
    p(1) = p(2) = p(3) = 0.25;
    p(4) = p(5) = p(6) = 90;
    p(7) = 1.5406;
    p(8) = z;
    return p;
}

TEST(ReflectionResidual, ComparesCalculatedAndObservedInverseSquareSpacings) {
    ScriptedWorld w;
    const ParameterVector p = Cubic();
    // 000 leaves only the observed side, times the weight.
    const double s = std::sin(20 / kDeg);
    EXPECT_DOUBLE_EQ(ReflectionResidual(w.ws, p, 2, 0, 0, 0, 20), -4 * s * s / 1.5406 / 1.5406 * 2);
    // 100 at its own Bragg angle fits exactly.
    const double theta = std::asin(0.25 * 1.5406 / 2) * kDeg;
    EXPECT_NEAR(ReflectionResidual(w.ws, p, 1, 1, 0, 0, theta), 0, 1e-15);
    // The shift of 2θ counts half: +0.2 at θ = 20 evaluates the sine at 19.9.
    const double s199 = std::sin(19.9 / kDeg);
    EXPECT_DOUBLE_EQ(ReflectionResidual(w.ws, Cubic(0.2), 1, 0, 0, 0, 20),
                     -4 * s199 * s199 / 1.5406 / 1.5406);
    // A positive residual means the calculated 1/d² is the larger.
    EXPECT_GT(ReflectionResidual(w.ws, p, 1, 2, 0, 0, theta), 0);
    // Weight 0 gives 0, and so does its derivative.
    EXPECT_EQ(ReflectionResidual(w.ws, p, 0, 3, 1, 1, 25), 0);
    EXPECT_EQ(ResidualDerivative(w.ws, 0.0001, p, 3, 1, 1, 25, 1, 0), 0);
    EXPECT_EQ(w.pad(), "");
}

TEST(ReflectionResidual, DerivativesFollowTheAnalyticOnes) {
    ScriptedWorld w;
    ParameterVector p = Cubic();
    p(6) = 80;  // γ* off 90 so that the cross term counts
    const double theta = 25, lambda = p(7);
    const double s = std::sin(theta / kDeg);
    // λ: d(−4s²/λ²)/dλ = 8s²/λ³, to about four significant digits with the step 0.0001.
    EXPECT_NEAR(ResidualDerivative(w.ws, 0.0001, p, 1, 1, 0, theta, 7, 3) /
                    (8 * s * s / (lambda * lambda * lambda) * 3),
                1, 1e-4);
    // a*: 2h(h a* + k b* cos γ* + l c* cos β*).
    const double da = 2 * 1 * (0.25 + 1 * 0.25 * std::cos(80 / kDeg));
    EXPECT_NEAR(ResidualDerivative(w.ws, 1e-7, p, 1, 1, 0, theta, 1, 1) / da, 1, 1e-5);
    // The caller's vector is not changed.
    ParameterVector before = p;
    ResidualDerivative(w.ws, 0.5, p, 1, 1, 0, theta, 3, 1);
    EXPECT_EQ(p, before);
    EXPECT_EQ(w.pad(), "");
}

TEST(ReflectionResidual, FaultsWriteTheirLineAndGiveZeroOrTheNonFiniteResult) {
    ScriptedWorld w;
    const ParameterVector p = Cubic();
    // 2·h·k = 32768 overflows the 16-bit product.
    EXPECT_EQ(ReflectionResidual(w.ws, p, 1, 128, 128, 0, 20), 0);
    // A vector without element 8.
    EXPECT_EQ(ReflectionResidual(w.ws, ParameterVector(7), 1, 1, 0, 0, 20), 0);
    EXPECT_EQ(CrLfLines(w.pad()), Lines(2, "error in computing the derivative..."));

    // A wavelength of 0: the result is formed, reported and returned as it is.
    ScriptedWorld w2;
    ParameterVector noLambda = Cubic();
    noLambda(7) = 0;
    EXPECT_EQ(ReflectionResidual(w2.ws, noLambda, 1, 1, 0, 0, 20),
              -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(ReflectionResidual(w2.ws, noLambda, 0, 1, 0, 0, 20)));
    EXPECT_EQ(CrLfLines(w2.pad()), Lines(2, "error in computing the derivative..."));
}

TEST(ReflectionResidual, ABadIndexOrStepGivesNoDerivative) {
    struct Case {
        double step;
        int index;
    } cases[] = {{0.0001, 0}, {0.0001, 9}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ScriptedWorld w;
        ParameterVector p = Cubic();
        const ParameterVector before = p;
        EXPECT_EQ(
            ResidualDerivative(w.ws, c.step, p, 1, 1, 1, 20, static_cast<std::int16_t>(c.index), 1),
            0);
        EXPECT_EQ(p, before);
        EXPECT_EQ(CrLfLines(w.pad()), Lines{"error in the derivative calculation..."});
    }
    // Two infinite residuals (λ = 0, the step on a*) leave no difference to form.
    ScriptedWorld w;
    ParameterVector p = Cubic();
    p(7) = 0;
    EXPECT_EQ(ResidualDerivative(w.ws, 0.0001, p, 1, 0, 0, 20, 1, 1), 0);
    EXPECT_EQ(CrLfLines(w.pad()),
              (Lines{"error in computing the derivative...", "error in computing the derivative...",
                     "error in the derivative calculation..."}));
}

}  // namespace
}  // namespace orvel
