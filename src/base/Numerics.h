// The shared numerics: linear least squares through the pseudo-inverse, and the arcsine and
// arccosine with their tolerance bands. Angles are in radians.
#pragma once

#include <cstdint>

#include "base/Matrix.h"

namespace orvel {

struct Context;

// Degrees in a radian, the factor every angle conversion of the system uses.
inline constexpr double kDegreesPerRadian = 57.29577951307855;

// Solves A · coef ≈ y (n observations, m parameters) by the normal equations, inverted by
// Gauss-Jordan elimination with partial pivoting. coef becomes m elements; err is 0 on success
// and -1 on failure (a pivot below the tolerance, a division by zero, an overflow, arrays smaller
// than n x m), coef then being all zeros. A and y are only read; nothing is reported.
void PseudoInverse(std::int16_t n, std::int16_t m, const Matrix& A, const Vector& y, Vector& coef,
                   double tolerance, std::int16_t& err);

// Arcsine: 0.9999 < x < 1.0001 gives 90 / 57.29577951307855; otherwise atan(x / √(1 − x²)).
// x <= -1 or x >= 1.0001 writes the failure to the report pad and gives 0.
double ASN(Context& ctx, double x);

// Arccosine: 0 gives 1.570796, 1 <= x < 1.0001 gives 0, -1.0001 < x <= -1 gives 3.1415926;
// otherwise atan(√(1 − x²) / x), or 3.141592 − atan(√(1 − x²) / |x|) for negative x.
// |x| >= 1.0001 writes the failure to the report pad and gives 0.
double ACOS(Context& ctx, double x);

}  // namespace orvel
