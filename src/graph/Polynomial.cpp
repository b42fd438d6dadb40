/*
 * Fits and evaluates polynomials and converts a diffraction angle between two wavelengths. The fit
 * lets its own errors reach the caller, while the other helpers catch theirs and report -1.
 */
#include "graph/Polynomial.h"

#include <cmath>

#include "base/Errors.h"
#include "base/Numerics.h"

namespace orvel {

void FitPolynomial(std::int16_t n, std::int16_t m, const Vector& x, const Vector& y,
                   double tolerance, Vector& coef, std::int16_t& err) {
    const std::int16_t terms = toInt16(static_cast<long long>(n) + 1);
    if (y.size() < m) Raise(err::SubscriptOutOfRange);
    Matrix A(m > 0 ? m : 0, terms > 0 ? terms : 0);
    // Row i holds the powers of x(i) from 0 to n: for n = 2 and x = 3 it is 1, 3, 9.
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= terms; ++j)
            A(i, j) = checkedFinite(std::pow(x(i), j - 1));
    PseudoInverse(m, terms, A, y, coef, tolerance, err);
}

void EvalPolynomial(std::int16_t n, const Vector& coef, double x, double& value,
                    std::int16_t& err) {
    err = 0;
    value = 0;
    try {
        // Coefficients 1, 2, 3 at x = 2 give 1 + 4 + 12 = 17.
        for (int k = 1; k <= n + 1; ++k)
            value = checkedFinite(value + coef(k) * checkedFinite(std::pow(x, k - 1)));
    } catch (const OrvelError&) {
        err = -1;
    }
}

void ParabolaThrough3Points(const Vector& x, const Vector& y, Vector& coef, std::int16_t& err) {
    err = 0;
    try {
        // Order matters: c2 needs c3, and c1 needs both. Points (0, 1), (1, 2), (2, 5) have slopes
        // 2 and 1 from the first point, so c3 = 1, c2 = 0, c1 = 1.
        coef(3) =
            checkedDiv(checkedDiv(y(3) - y(1), x(3) - x(1)) - checkedDiv(y(2) - y(1), x(2) - x(1)),
                       x(3) - x(2));
        coef(2) = checkedDiv((y(2) - y(1)) - (x(2) * x(2) - x(1) * x(1)) * coef(3), x(2) - x(1));
        coef(1) = checkedFinite(y(1) - coef(2) * x(1) - coef(3) * x(1) * x(1));
    } catch (const OrvelError&) {
        err = -1;
    }
}

void Kalpha2Angle(Context& ctx, double wavelength1, double wavelength2, double twoTheta1,
                  double& twoTheta2, std::int16_t& err) {
    err = 0;
    try {
        const double s = std::sin(twoTheta1 / 2 / 57.29577951307855);
        // Bragg's law gives the spacing d; r is then the sine of the second line's half angle.
        const double d = checkedDiv(wavelength1, 2 * s);
        const double r = checkedDiv(wavelength2 / 2, d);
        twoTheta2 = checkedFinite(ASN(ctx, r) * 114.5915590261571);
    } catch (const OrvelError&) {
        err = -1;
    }
}

}  // namespace orvel
