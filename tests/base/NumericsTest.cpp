/*
 * Checks a least-squares solver and two inverse trigonometric functions against results obtained
 * another way. Design matrices go both through PseudoInverse and through a Householder QR solver
 * written here, and the two sets of coefficients are compared. Smaller systems with answers worked
 * out by hand pin down pivoting, the tolerance and the result of a failure. The ASN and ACOS
 * tables check the returned value together with the text left on the report pad, so a rejected
 * argument must both give zero and be reported.
 */
#include "base/Numerics.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::ScriptedWorld;

// Matrix counts from 1 and the nested vectors from 0, hence the shift. The column count comes from
// the first row, so later rows must be at least as long. No rows give a 0 x 0 matrix.
Matrix MatrixOf(const std::vector<std::vector<double>>& rows) {
    Matrix a(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (int r = 1; r <= a.rows(); ++r)
        for (int c = 1; c <= a.cols(); ++c)
            a(r, c) = rows[r - 1][c - 1];
    return a;
}

// Least squares by Householder QR on the design matrix itself (no normal equations).
std::vector<double> QrLeastSquares(std::vector<std::vector<double>> a, std::vector<double> b) {
    // Needs at least one row, because the width is read from a[0], and no fewer rows than columns.
    // Both arguments are copies and are overwritten: a ends as the triangular factor, b as the
    // transformed right-hand side.
    const std::size_t n = a.size(), m = a[0].size();
    for (std::size_t j = 0; j < m; ++j) {
        double norm = 0;
        for (std::size_t i = j; i < n; ++i)
            norm += a[i][j] * a[i][j];
        norm = std::sqrt(norm);
        // alpha takes the sign opposite to a[j][j], so that subtracting it from v[0] adds
        // magnitudes instead of cancelling digits. For a column (3, 4) the norm is 5, alpha is -5
        // and v is (8, 4); with vv = 80 and s = 40 the column becomes (-5, 0).
        const double alpha = a[j][j] > 0 ? -norm : norm;
        std::vector<double> v(n - j);
        for (std::size_t i = j; i < n; ++i)
            v[i - j] = a[i][j];
        v[0] -= alpha;
        double vv = 0;
        for (double e : v)
            vv += e * e;
        // A column that is zero from row j down needs no reflection, and dividing by vv would give
        // NaN.
        if (vv == 0) continue;
        for (std::size_t k = j; k < m; ++k) {
            double s = 0;
            for (std::size_t i = j; i < n; ++i)
                s += v[i - j] * a[i][k];
            for (std::size_t i = j; i < n; ++i)
                a[i][k] -= 2 * s / vv * v[i - j];
        }
        // b gets the same reflection as the columns; otherwise the triangular system solved below
        // would have a different solution.
        double s = 0;
        for (std::size_t i = j; i < n; ++i)
            s += v[i - j] * b[i];
        for (std::size_t i = j; i < n; ++i)
            b[i] -= 2 * s / vv * v[i - j];
    }
    std::vector<double> x(m);
    // Back substitution starts at the last unknown, since x[j] needs the later ones. For m = 3 the
    // loop visits 2, 1, 0; a condition j >= 0 would never turn false for an unsigned index. The
    // division needs a non-zero diagonal, so the design's columns must be independent.
    for (std::size_t j = m; j-- > 0;) {
        double s = b[j];
        for (std::size_t k = j + 1; k < m; ++k)
            s -= a[j][k] * x[k];
        x[j] = s / a[j][j];
    }
    return x;
}

// A background-like curve over 2θ 10..100 in steps of 0.25, fitted by powers of u(2θ).
struct PolynomialFit {
    std::vector<std::vector<double>> rows;
    std::vector<double> y;
};

PolynomialFit Design(int degree, double (*u)(double)) {
    PolynomialFit f;
    // Quarter steps are exact in binary, so the loop gives 361 points and includes 100 itself.
    for (double tt = 10; tt <= 100.0001; tt += 0.25) {
        std::vector<double> row;
        for (int p = 0; p <= degree; ++p)
            row.push_back(std::pow(u(tt), p));
        f.rows.push_back(row);
        f.y.push_back(200 + 800 * std::exp(-tt / 15) + 30 * std::sin(tt / 9));
    }
    return f;
}

TEST(PseudoInverse, AgreesWithAnIndependentQrSolution) {
    // Scaled to -1..1 the abscissa keeps the normal matrix well conditioned up to degree 8.
    auto scaled = [](double tt) { return (tt - 55) / 45; };
    for (int degree : {1, 3, 5, 8}) {
        PolynomialFit f = Design(degree, scaled);
        const auto n = static_cast<std::int16_t>(f.y.size());
        const auto m = static_cast<std::int16_t>(degree + 1);
        Vector y(n);
        for (int t = 1; t <= n; ++t)
            y(t) = f.y[t - 1];
        Vector coef;
        // Starting from 5 shows that the 0 found afterwards was set by the call.
        std::int16_t err = 5;
        PseudoInverse(n, m, MatrixOf(f.rows), y, coef, 1e-17, err);
        ASSERT_EQ(err, 0) << degree;
        ASSERT_EQ(coef.size(), m);
        // The allowed difference is relative to the expected value, so large and small
        // coefficients are held to the same six digits.
        std::vector<double> expected = QrLeastSquares(f.rows, f.y);
        for (int h = 1; h <= m; ++h)
            EXPECT_NEAR(coef(h), expected[h - 1], 1e-6 * std::fabs(expected[h - 1]))
                << degree << " " << h;
    }
    // On the raw 2θ the coefficients of a low degree still agree.
    PolynomialFit f = Design(2, [](double tt) { return tt; });
    const auto n = static_cast<std::int16_t>(f.y.size());
    Vector y(n), coef;
    for (int t = 1; t <= n; ++t)
        y(t) = f.y[t - 1];
    std::int16_t err = 5;
    PseudoInverse(n, 3, MatrixOf(f.rows), y, coef, 1e-17, err);
    ASSERT_EQ(err, 0);
    std::vector<double> expected = QrLeastSquares(f.rows, f.y);
    for (int h = 1; h <= 3; ++h)
        EXPECT_NEAR(coef(h), expected[h - 1], 1e-6 * std::fabs(expected[h - 1]));
}

TEST(PseudoInverse, SolvesSmallSystems) {
    Vector coef;
    std::int16_t err = 5;
    // A straight line through exact points: intercept and slope.
    PseudoInverse(4, 2, MatrixOf({{1, 10}, {1, 20}, {1, 30}, {1, 40}}), Vector{7, 12, 17, 22}, coef,
                  1e-10, err);
    // The points lie on 2 + 0.5x: at x = 10 that gives 7, at x = 40 it gives 22.
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(coef(1), 2, 1e-12);
    EXPECT_NEAR(coef(2), 0.5, 1e-14);
    // One parameter: Σ A·y / Σ A².
    PseudoInverse(3, 1, MatrixOf({{1}, {2}, {3}}), Vector{2, 3, 7}, coef, 1e300, err);
    EXPECT_EQ(err, 0);  // no pivot is compared with the tolerance
    // The sums are 2 + 6 + 21 = 29 and 1 + 4 + 9 = 14.
    EXPECT_DOUBLE_EQ(coef(1), 29.0 / 14.0);
    // Only rows 1..n and columns 1..m are used.
    PseudoInverse(2, 1, MatrixOf({{2, 9}, {2, 9}, {5, 9}}), Vector{4, 4, 100}, coef, 1e-7, err);
    EXPECT_EQ(err, 0);
    // Two rows give 16 / 8 = 2. Taking in the third row would give 516 / 33 instead.
    EXPECT_EQ(coef, (Vector{2}));
}

TEST(PseudoInverse, PivotsOnTheLargestElementOfTheColumn) {
    // B(1,1) = 1e-4 is below the tolerance but B(2,1) = 0.01 is not: the rows are exchanged.
    const Matrix a = MatrixOf({{0.01, 1}, {0, 1}});
    // Built from the solution (3, 5), which the solver must therefore give back.
    const Vector y{0.01 * 3 + 5, 5};
    Vector coef;
    std::int16_t err = 5;
    PseudoInverse(2, 2, a, y, coef, 1e-3, err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(coef(1), 3, 1e-9);
    EXPECT_NEAR(coef(2), 5, 1e-12);
    // A pivot equal to the tolerance passes; one just below it fails.
    PseudoInverse(2, 2, a, y, coef, 0.01, err);
    EXPECT_EQ(err, 0);
    PseudoInverse(2, 2, a, y, coef, std::nextafter(0.01, 1.0), err);
    EXPECT_EQ(err, -1);
    // The zeros replace the 3 and 5 left by the successful call before.
    EXPECT_EQ(coef, (Vector{0, 0}));
}

TEST(PseudoInverse, FailuresLeaveAllZeros) {
    struct Case {
        const char* what;
        std::int16_t n, m;
        Matrix a;
        Vector y;
        double tolerance;
    };
    // Its square, 1e400, is beyond the range of a double.
    const double huge = 1e200;
    // In the final-product case the normal matrix is 2e-20 and the right-hand side 2e290, both
    // finite; only their quotient, 1e310, overflows.
    const Case cases[] = {
        {"zero column, not the last (tolerance)", 3, 2, MatrixOf({{0, 1}, {0, 2}, {0, 3}}),
         Vector{1, 2, 3}, 1e-12},
        {"zero last column (division)", 3, 2, MatrixOf({{1, 0}, {2, 0}, {3, 0}}), Vector{1, 2, 3},
         1e-12},
        {"zero single column", 2, 1, MatrixOf({{0}, {0}}), Vector{1, 2}, 1e-12},
        {"zero last of three", 3, 3, MatrixOf({{1, 1, 0}, {1, 2, 0}, {1, 3, 0}}), Vector{1, 2, 3},
         0},
        {"tolerance above the first pivot", 3, 2, MatrixOf({{1, 1}, {1, 2}, {1, 3}}),
         Vector{1, 2, 3}, 100},
        {"overflow of the normal matrix", 2, 1, MatrixOf({{huge}, {huge}}), Vector{1, 2}, 0},
        {"overflow of the final product", 2, 1, MatrixOf({{1e-10}, {1e-10}}), Vector{1e300, 1e300},
         0},
        {"A smaller than n x m", 3, 2, MatrixOf({{1, 1}, {1, 2}}), Vector{1, 2, 3}, 0},
        {"y shorter than n", 3, 2, MatrixOf({{1, 1}, {1, 2}, {1, 3}}), Vector{1, 2}, 0},
        {"no observations", 0, 2, Matrix(), Vector(), 0},
    };
    for (const Case& c : cases) {
        // Four nines make stale content visible: a failure must both resize the vector to m and
        // clear it.
        Vector coef{9, 9, 9, 9};
        std::int16_t err = 5;
        PseudoInverse(c.n, c.m, c.a, c.y, coef, c.tolerance, err);
        EXPECT_EQ(err, -1) << c.what;
        EXPECT_EQ(coef, Vector(c.m)) << c.what;
    }
    // With no parameters the failure result is an empty vector, so the old element must go too.
    Vector coef{9};
    std::int16_t err = 5;
    PseudoInverse(2, 0, MatrixOf({{1}, {1}}), Vector{1, 1}, coef, 0, err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(coef.size(), 0);
}

const std::string kAsnFailure =
    std::string(kSeparatorLine) + "\r\n2026-12-18 17:53:14  <--- Fatal error in ASN function.\r\n";
const std::string kAcosFailure =
    std::string(kSeparatorLine) + "\r\nFatal error in ACOS function.\r\n" + kSeparatorLine + "\r\n";

TEST(ASN, BandsAndFailures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, expected;
        bool fails;
    };
    // Angle of the band around 1, as 90 degrees divided by the degrees in a radian.
    const double halfPi = 90 / 57.29577951307855;
    const Case cases[] = {
        {0.99995, halfPi, false},
        {1, halfPi, false},
        {1.00005, halfPi, false},
        {0.5, 0.5235987755982989, false},
        {-0.5, -0.5235987755982989, false},
        {0, 0, false},
        {0.9999, std::asin(0.9999), false},  // the band's bounds are not in it
        {-0.99999, std::asin(-0.99999), false},
        {-1, 0, true},  // no band at -1
        {1.0001, 0, true},
        {-1.5, 0, true},
        {2, 0, true},
        {nan, 0, true},
    };
    // A new world for each case keeps the pad free of earlier messages, so an accepted argument
    // must leave it empty.
    for (const Case& c : cases) {
        ScriptedWorld world;
        const double r = ASN(world.ws, c.x);
        EXPECT_NEAR(r, c.expected, 1e-13 * std::max(1.0, std::fabs(c.expected))) << c.x;
        EXPECT_EQ(world.pad(), c.fails ? kAsnFailure : "") << c.x;
    }
    ScriptedWorld world;
    // The same band value written out as a decimal, independent of the quotient used in the table.
    EXPECT_NEAR(ASN(world.ws, 0.99995), 1.570796326795, 5e-13);
}

TEST(ACOS, BandsAndFailures) {
    struct Case {
        double x, expected;
        bool fails;
    };
    // The limit of 1e-13 makes the short constants part of the contract: a full π/2 for x = 0
    // would be about 3.3e-7 off and fail. Negative arguments are taken from 3.141592, while -1
    // itself gives 3.1415926. At 1e-320 the quotient inside the arctangent overflows to infinity,
    // which still yields π/2.
    const Case cases[] = {
        {0, 1.570796, false},
        {1, 0, false},
        {1.00005, 0, false},
        {-1, 3.1415926, false},
        {-1.00005, 3.1415926, false},
        {0.5, 1.0471975511965976, false},
        {-0.5, 2.0943944488034028, false},  // 3.141592 − 1.0471975511965976
        {-0.99, 3.141592 - std::atan(std::sqrt(1 - 0.99 * 0.99) / 0.99), false},
        {1e-320, std::atan(std::numeric_limits<double>::infinity()), false},
        {1.0001, 0, true},
        {-1.0001, 0, true},
        {2, 0, true},
        {-7, 0, true},
    };
    for (const Case& c : cases) {
        ScriptedWorld world;
        EXPECT_NEAR(ACOS(world.ws, c.x), c.expected, 1e-13) << c.x;
        EXPECT_EQ(world.pad(), c.fails ? kAcosFailure : "") << c.x;
    }
}

}  // namespace
}  // namespace orvel
