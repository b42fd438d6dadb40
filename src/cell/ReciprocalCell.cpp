/*
 * Derives a cell's volume and its reciprocal cell by closed formulas on vectors indexed from 1.
 * The caller links the two functions: it stores the result of CellVolume in element 7, which
 * ReciprocalCell divides by and never recomputes. A failure in CellVolume goes up to the caller,
 * while ReciprocalCell turns its own into err.
 */
#include "cell/ReciprocalCell.h"

#include <cmath>

#include "base/Errors.h"
#include "base/Numerics.h"

namespace orvel {

double CellVolume(const Vector& cell) {
    const double ca = std::cos(cell(4) / kDegreesPerRadian);
    const double cb = std::cos(cell(5) / kDegreesPerRadian);
    const double cg = std::cos(cell(6) / kDegreesPerRadian);
    return cell(1) * cell(2) * cell(3) *
           checkedSqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
}

void ReciprocalCell(Context& ctx, const Vector& cell, Vector& recip, std::int16_t& err) {
    err = 0;
    auto quotient = [](double a, double b) { return checkedFinite(checkedDiv(a, b)); };
    Trap(
        [&] {
            const double alpha = cell(4) / kDegreesPerRadian;
            const double beta = cell(5) / kDegreesPerRadian;
            const double gamma = cell(6) / kDegreesPerRadian;
            // recip must not be the same vector as cell: the next two lines still read cell(1).
            recip(1) = quotient(cell(3) * cell(2) * std::sin(alpha), cell(7));
            recip(2) = quotient(cell(3) * cell(1) * std::sin(beta), cell(7));
            recip(3) = quotient(cell(1) * cell(2) * std::sin(gamma), cell(7));
            // The cosines of the reciprocal angles, for the moment.
            recip(4) = quotient(std::cos(beta) * std::cos(gamma) - std::cos(alpha),
                                std::sin(gamma) * std::sin(beta));
            recip(5) = quotient(std::cos(alpha) * std::cos(gamma) - std::cos(beta),
                                std::sin(gamma) * std::sin(alpha));
            // With α = β = 90° and γ = 120° this is (0 + 0.5) / 1 = 0.5, so γ* comes out near 60°.
            recip(6) = quotient(std::cos(alpha) * std::cos(beta) - std::cos(gamma),
                                std::sin(alpha) * std::sin(beta));
            recip(7) = quotient(1, cell(7));
            // A quotient that fails above skips this conversion, leaving cosines, not degrees, in
            // the angle elements already stored.
            for (int i = 4; i <= 6; ++i)
                recip(i) = ACOS(ctx, recip(i)) * kDegreesPerRadian;
            // Up to the next multiple of 0.00001°: an angle on a multiple rises by one step.
            for (int i = 4; i <= 6; ++i)
                recip(i) = std::floor(recip(i) * 100000 + 1) / 100000;
        },
        [&](const OrvelError&) { err = -1; });
}

}  // namespace orvel
