/*
 * Checks polynomial evaluation, least-squares fitting, the parabola through three points and the
 * conversion of a 2θ angle between two wavelengths, mostly against values worked out by hand. The
 * routines hand back results and an error code through reference arguments, 0 for success and -1
 * for a fault, so the tests preset both with values that no correct call returns. Coefficients run
 * from the constant term up and are addressed from 1. Some faults of the fit are raised as errors
 * instead, and errorOf captures those.
 */
#include "graph/Polynomial.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/ErrorOf.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::ScriptedWorld;

TEST(EvalPolynomial, SumsFromTheConstantTermUp) {
    struct Case {
        std::int16_t degree;
        Vector coef;
        double x, value;
    };
    const Case cases[] = {
        {0, Vector{4.5}, 123.0, 4.5},
        {0, Vector{4.5, 99}, -7.0, 4.5},    // elements beyond the degree are not read
        {3, Vector{-2, 1, 5, 7}, 0.0, -2},  // x = 0: the constant term for any degree
        {3, Vector{-2, 1, 5, 7}, 2.0, 76},  // -2 + 2 + 20 + 56
        {2, Vector{1, 0, 1}, -3.0, 10},
        {-1, Vector{}, 5.0, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        std::int16_t err = 5;
        EvalPolynomial(c.degree, c.coef, c.x, value, err);
        EXPECT_EQ(err, 0) << c.x;
        EXPECT_DOUBLE_EQ(value, c.value) << c.x;
    }
}

TEST(EvalPolynomial, AFaultKeepsThePartialSum) {
    double value = -1;
    std::int16_t err = 5;
    // The sum has reached 1 + 2 * 10 = 21 when the third coefficient is asked for.
    EvalPolynomial(3, Vector{1, 2}, 10.0, value, err);  // coefficients 3 and 4 missing
    EXPECT_EQ(err, -1);
    EXPECT_DOUBLE_EQ(value, 21);
    // 1e200 still fits a double, so the linear term is already added when the square, 1e400,
    // passes the limit of about 1.8e308.
    EvalPolynomial(2, Vector{1, 1, 1}, 1e200, value, err);  // x² overflows
    EXPECT_EQ(err, -1);
    EXPECT_DOUBLE_EQ(value, 1 + 1e200);
}

TEST(FitPolynomial, FitsLinesAndParabolas) {
    Vector coef;
    std::int16_t err = 5;
    // The points lie on y = 3 + 2x; the argument 1e-10 is the pivot tolerance of the solver.
    FitPolynomial(1, 5, Vector{0, 1, 2, 3, 4}, Vector{3, 5, 7, 9, 11}, 1e-10, coef, err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(coef.size(), 2);
    EXPECT_NEAR(coef(1), 3, 1e-12);
    EXPECT_NEAR(coef(2), 2, 1e-12);

    // Six exact points for three unknowns: overdetermined but consistent, so the least-squares
    // solution is the generating parabola itself.
    Vector x{-2, -1, 0, 1, 2, 3}, y(6);
    for (int i = 1; i <= 6; ++i)
        y(i) = 1.5 - 0.5 * x(i) + 0.25 * x(i) * x(i);
    FitPolynomial(2, 6, x, y, 1e-12, coef, err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(coef.size(), 3);
    EXPECT_NEAR(coef(1), 1.5, 1e-12);
    EXPECT_NEAR(coef(2), -0.5, 1e-12);
    EXPECT_NEAR(coef(3), 0.25, 1e-12);

    // Only the first m points count.
    FitPolynomial(1, 2, Vector{0, 1, 50}, Vector{1, 2, -300}, 1e-12, coef, err);
    EXPECT_EQ(err, 0);
    // The first two points give y = 1 + x; counting the point (50, -300) would turn the slope
    // negative.
    EXPECT_NEAR(coef(2), 1, 1e-12);
}

TEST(FitPolynomial, FailuresOfTheSolverAndOfTheDesignMatrix) {
    Vector coef{9, 9};
    std::int16_t err = 5;
    // First pivot: B(1,1) = m = 3 points, below the tolerance 10.
    FitPolynomial(1, 3, Vector{1, 2, 3}, Vector{1, 2, 3}, 10, coef, err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(coef, (Vector{0, 0}));
    // All abscissae equal: the normal matrix is singular.
    FitPolynomial(1, 3, Vector{2, 2, 2}, Vector{1, 2, 3}, 1e-10, coef, err);
    // With x = 2 three times the normal matrix is [3 6; 6 12], and elimination leaves 12 - 6 * 6 /
    // 3 = 0 as the second pivot.
    EXPECT_EQ(err, -1);
    // x or y shorter than m, or a power beyond the double range: the error goes to the caller.
    auto raised = [&](const Vector& x, const Vector& y, std::int16_t degree) {
        return test::errorOf([&] { FitPolynomial(degree, 3, x, y, 1e-10, coef, err); });
    };
    EXPECT_EQ(raised(Vector{1, 2}, Vector{1, 2, 3}, 1), err::SubscriptOutOfRange);
    EXPECT_EQ(raised(Vector{1, 2, 3}, Vector{1, 2}, 1), err::SubscriptOutOfRange);
    EXPECT_EQ(raised(Vector{1, 2, 1e200}, Vector{1, 2, 3}, 2), err::Overflow);
}

TEST(ParabolaThrough3Points, CoefficientsAndFaults) {
    struct Case {
        Vector x, y, expected;
    };
    const Case cases[] = {
        {Vector{1, 2, 3}, Vector{1, 4, 9}, Vector{0, 0, 1}},
        {Vector{1, 2, 4}, Vector{3, 5, 9}, Vector{1, 2, 0}},  // a straight line
        {Vector{-1, 0, 2}, Vector{6, 3, 3}, Vector{3, -2, 1}},
    };
    for (const Case& c : cases) {
        Vector coef(3);
        std::int16_t err = 5;
        ParabolaThrough3Points(c.x, c.y, coef, err);
        EXPECT_EQ(err, 0);
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(coef(k), c.expected(k), 1e-12) << k;
    }
    // Each pair of abscissae coincides in one case: first and second, second and third, first and
    // third.
    for (const Vector& x : {Vector{2, 2, 3}, Vector{1, 3, 3}, Vector{3, 2, 3}}) {
        Vector coef{7, 7, 7};
        std::int16_t err = 5;
        ParabolaThrough3Points(x, Vector{1, 4, 9}, coef, err);
        EXPECT_EQ(err, -1);
        EXPECT_EQ(coef, (Vector{7, 7, 7}));  // nothing stored before the fault
    }
    // Room for two coefficients where three are stored: here the fault becomes the code -1 and is
    // not raised.
    Vector tooShort(2);
    std::int16_t err = 5;
    ParabolaThrough3Points(Vector{1, 2, 3}, Vector{1, 4, 9}, tooShort, err);
    EXPECT_EQ(err, -1);
}

TEST(Kalpha2Angle, AnglesOfTheSecondLine) {
    ScriptedWorld world;
    double twoTheta2 = -1;
    std::int16_t err = 5;
    Kalpha2Angle(world.ws, 1.54056, 1.54439, 30, twoTheta2, err);
    EXPECT_EQ(err, 0);
    // Bragg's law at one lattice spacing: sin θ2 = λ2 / λ1 * sin θ1, with θ1 = 30 / 2 = 15°;
    // 57.29577951307855 is the number of degrees in a radian.
    const double expected =
        2 * std::asin(1.54439 / 1.54056 * std::sin(15 / 57.29577951307855)) * 57.29577951307855;
    EXPECT_NEAR(twoTheta2, expected, 1e-10);
    EXPECT_NEAR(twoTheta2, 30.076, 5e-4);

    // Equal wavelengths make the ratio 1, so the angle must come back unchanged.
    for (double tt : {10.0, 47.5, 120.0}) {
        Kalpha2Angle(world.ws, 1.5406, 1.5406, tt, twoTheta2, err);
        EXPECT_EQ(err, 0);
        EXPECT_NEAR(twoTheta2, tt, 1e-9) << tt;
    }
    EXPECT_EQ(world.pad(), "");

    twoTheta2 = -1;
    Kalpha2Angle(world.ws, 1.54056, 1.54439, 0, twoTheta2, err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(twoTheta2, -1);

    // A ratio beyond the arcsine's band is not a fault here: 0, with the arcsine's report line.
    Kalpha2Angle(world.ws, 1.0, 3.0, 60, twoTheta2, err);
    EXPECT_EQ(err, 0);
    // 3.0 / 1.0 * sin 30° = 1.5, which is the sine of no real angle.
    EXPECT_EQ(twoTheta2, 0);
    EXPECT_NE(world.pad().find("  <--- Fatal error in ASN function."), std::string::npos);
}

}  // namespace
}  // namespace orvel
