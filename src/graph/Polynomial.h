// The polynomial helpers of the graph window's treatments. Coefficients are indexed from 1:
// element k multiplies x to the power k − 1. Error flags are 0 for success and -1 for failure.
#pragma once

#include <cstdint>

#include "base/Matrix.h"

namespace orvel {

struct Context;

// Least-squares polynomial of degree n through the points 1..m of x and y: coef becomes the
// elements 1..n + 1 (see PseudoInverse for the flag). x or y shorter than m, or a power of x
// beyond the double range, fails with the error raised (to the caller's trap).
void FitPolynomial(std::int16_t n, std::int16_t m, const Vector& x, const Vector& y,
                   double tolerance, Vector& coef, std::int16_t& err);

// The polynomial's value at x, summed from the constant term up. A fault (coef shorter than
// n + 1, an overflow) sets err and leaves value the sum of the terms added before it.
void EvalPolynomial(std::int16_t n, const Vector& coef, double x, double& value, std::int16_t& err);

// c1, c2, c3 of y = c1 + c2·x + c3·x² through three points, stored c3 first; a fault (two equal
// abscissae) sets err and leaves the coefficients not yet stored as they were.
void ParabolaThrough3Points(const Vector& x, const Vector& y, Vector& coef, std::int16_t& err);

// The 2θ (degrees) at which wavelength2 diffracts from the spacing that diffracts wavelength1
// at twoTheta1. A fault (twoTheta1 = 0) sets err and leaves twoTheta2 unchanged; a ratio beyond
// the arcsine's band gives 0, with the arcsine's report line.
void Kalpha2Angle(Context& ctx, double wavelength1, double wavelength2, double twoTheta1,
                  double& twoTheta2, std::int16_t& err);

}  // namespace orvel
