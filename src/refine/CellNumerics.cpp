/*
 * Supplies the arithmetic of the cell refinement: counting usable rows, 1/d² from indices and a
 * reciprocal metric, the ties between cell elements, the variance of the fit, and a symmetric
 * matrix inverted in place. The matrix stores only its upper triangle, and element access goes
 * through one index mapping and range check.
 */
#include "refine/CellNumerics.h"

#include <cmath>

#include "base/Errors.h"
#include "cell/CrystalSystem.h"

namespace orvel {

int WeightedCount(const Reflections& reflections) {
    int n = 0;
    for (const Reflection& r : reflections)
        if (r.weight > 0) ++n;
    return n;
}

// Each product must fit 16 bits, and so must the doubled index before it is multiplied. h = 181
// still gives 32761, but h = k = 128 already takes hk2 to 256·128 = 32768, one above the limit.
IndexProducts IndexProductsOf(std::int16_t h, std::int16_t k, std::int16_t l) {
    IndexProducts p;
    p.hh = toInt16(h * h);
    p.kk = toInt16(k * k);
    p.ll = toInt16(l * l);
    p.hk2 = toInt16(toInt16(2 * h) * k);
    p.kl2 = toInt16(toInt16(2 * k) * l);
    p.hl2 = toInt16(toInt16(2 * h) * l);
    return p;
}

// The cross products already carry their factor 2. For a cubic cell with a* = 0.25, reflection 1 1
// 0 gives 0.0625 + 0.0625 = 0.125.
double InverseDSquared(const IndexProducts& p, const ReciprocalMetric& m) {
    return p.hh * m.a * m.a + p.kk * m.b * m.b + p.ll * m.c * m.c + p.hk2 * m.a * m.b * m.cosGamma +
           p.kl2 * m.b * m.c * m.cosAlpha + p.hl2 * m.a * m.c * m.cosBeta;
}

CellTie TieOfCrystalSystem(int crystalSystem) {
    switch (crystalSystem) {
        case kCubic:
            return CellTie::AllLengths;
        case kTetragonal:
        case kHexagonal:
            return CellTie::TwoLengths;
        case kRhombohedral:
            return CellTie::Rhombohedral;
        default:
            return CellTie::None;
    }
}

// i counts a, b, c, α, β, γ as 1..6; under the rhombohedral tie i = 5 yields 4.
int TieLead(CellTie tie, int i) {
    switch (tie) {
        case CellTie::AllLengths:
            return i <= 3 ? 1 : i;
        case CellTie::TwoLengths:
            return i == 2 ? 1 : i;
        case CellTie::Rhombohedral:
            return i <= 3 ? 1 : 4;
        case CellTie::None:
            break;
    }
    return i;
}

PackedSymmetric::PackedSymmetric(int order) : m_(order) {
    if (order < 0) Raise(err::SubscriptOutOfRange);
    a_.assign(static_cast<std::size_t>(order) * static_cast<std::size_t>(order + 1) / 2, 0.0);
}

// 1-based position in the upper triangle stored row by row. For order 3, (2, 3) and (3, 2) both
// give (6 − 2)·1/2 + 3 = 5.
int PackedSymmetric::Position(int order, int i, int j) {
    if (i > j) std::swap(i, j);
    return (2 * order - i) * (i - 1) / 2 + j;
}

double& PackedSymmetric::at(int position) {
    if (position < 1 || static_cast<std::size_t>(position) > a_.size())
        Raise(err::SubscriptOutOfRange);
    return a_[static_cast<std::size_t>(position - 1)];
}

double PackedSymmetric::at(int position) const {
    return const_cast<PackedSymmetric*>(this)->at(position);
}

double& PackedSymmetric::operator()(int i, int j) {
    if (i < 1 || j < 1 || i > m_ || j > m_) Raise(err::SubscriptOutOfRange);
    return at(Position(m_, i, j));
}

double PackedSymmetric::operator()(int i, int j) const {
    return const_cast<PackedSymmetric*>(this)->operator()(i, j);
}

// Returns 0 on success, 1 for an empty matrix, otherwise the packed position of the pivot that was
// not positive. After a failure the elements are partly overwritten and no longer the input.
int PackedSymmetric::Invert() {
    const int m = m_;
    if (m < 1) return 1;
    PackedSymmetric& A = *this;
    // A = UᵀU, U written over the upper triangle row by row.
    int p = 1;
    for (int k = 1; k <= m; ++k)
        for (int j = k; j <= m; ++j, ++p) {
            double r = A(k, j);
            for (int i = 1; i < k; ++i)
                r -= A(i, k) * A(i, j);
            if (j == k) {
                // Written so that a NaN pivot fails too; order 3 failing at its second pivot
                // returns 4.
                if (!(r > 0)) return p;
                A(k, k) = std::sqrt(r);
            } else {
                A(k, j) = checkedDiv(r, A(k, k));
            }
        }
    // V = U⁻¹ in place, column by column.
    for (int i = 1; i <= m; ++i) {
        A(i, i) = checkedDiv(1.0, A(i, i));
        // k must ascend: the sum reads A(j, i) from j = k down the column, which still has to be
        // U.
        for (int k = 1; k < i; ++k) {
            double s = 0;
            for (int j = k; j < i; ++j)
                s += A(k, j) * A(j, i);
            A(k, i) = checkedFinite(-A(i, i) * s);
        }
    }
    // A⁻¹ = V·Vᵀ in place, row by row: element (k, i), i >= k, reads only rows k and i from
    // column i on, which are still V.
    for (int k = 1; k <= m; ++k)
        for (int i = k; i <= m; ++i) {
            double s = 0;
            for (int j = i; j <= m; ++j)
                s += A(k, j) * A(i, j);
            A(k, i) = checkedFinite(s);
        }
    return 0;
}

// Ten rows, three parameters and a sum of 0.7 give 0.1. Equal counts fail in the division, fewer
// rows than parameters before it.
double FitVariance(double sumWeightedSquares, int weightedRows, int parameters) {
    const int freedom = weightedRows - parameters;
    if (freedom < 0) Raise(err::InvalidCall);
    return checkedDiv(sumWeightedSquares, freedom);
}

}  // namespace orvel
