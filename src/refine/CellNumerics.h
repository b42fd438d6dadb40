// The numerics every cell refinement shares: the reflection record, the 1/d² of a reflection
// from a reciprocal cell, the ties a crystal system puts on the reciprocal cell, the packed
// symmetric matrix of the normal equations and its inversion, and the variance of a fit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orvel {

// One indexed reflection of the data grid. position is in the unit the command works in (the
// grid's unit when read, θ in degrees or radians later on); weight is never negative, and a
// weight of 0 leaves the reflection out of every fit and variance.
struct Reflection {
    std::int16_t h = 0, k = 0, l = 0;
    double position = 0;
    double weight = 0;
};
using Reflections = std::vector<Reflection>;

// The rows of weight above 0.
int WeightedCount(const Reflections& reflections);

// The index products of 1/d², formed in 16 bits as the system always has: h², k², l², 2hk, 2kl,
// 2hl. A product beyond -32768..32767 fails with overflow (6).
struct IndexProducts {
    double hh, kk, ll, hk2, kl2, hl2;
};
IndexProducts IndexProductsOf(std::int16_t h, std::int16_t k, std::int16_t l);

// A reciprocal cell with its angles as cosines: a*, b*, c* (1/Å).
struct ReciprocalMetric {
    double a, b, c;
    double cosAlpha, cosBeta, cosGamma;
};

// Q = 1/d² = h²a*² + k²b*² + l²c*² + 2hk·a*b*·cos γ* + 2kl·b*c*·cos α* + 2hl·a*c*·cos β*.
double InverseDSquared(const IndexProducts& p, const ReciprocalMetric& m);

// The ties a crystal system puts on the reciprocal cell. The numbers are the engine's tie codes.
enum class CellTie : std::int16_t {
    AllLengths = 1,    // a* = b* = c*: cubic
    TwoLengths = 2,    // b* = a*: tetragonal, hexagonal
    None = 3,          // orthorhombic, monoclinic, triclinic
    Rhombohedral = 4,  // a* = b* = c* and α* = β* = γ*
};

// The tie of a crystal system (list index 0 Cubic .. 6 Triclinic; anything else: none).
CellTie TieOfCrystalSystem(int crystalSystem);

// For cell element i (1..6: a*, b*, c*, α*, β*, γ*) the element whose value it takes under the
// tie: itself when it is free or leads its group (a* leads the lengths, α* the angles).
int TieLead(CellTie tie, int i);

// A symmetric matrix of order m held as its upper triangle packed by rows: (i, j), i <= j, at
// position (2m − i)(i − 1)/2 + j, so (1,1) (1,2) .. (1,m) (2,2) .. (m,m) at 1 .. m(m + 1)/2.
class PackedSymmetric {
  public:
    explicit PackedSymmetric(int order);

    int order() const { return m_; }
    static int Position(int order, int i, int j);  // 1-based; i and j in either order
    double& operator()(int i, int j);              // out of range: subscript out of range (9)
    double operator()(int i, int j) const;
    double& at(int position);  // the packed element 1 .. m(m + 1)/2
    double at(int position) const;

    // Inverts in place by the square-root factorisation A = UᵀU. Returns 0 when the inverse was
    // formed; when a diagonal element of U would not be positive (the matrix is not positive
    // definite), the packed position of that element, the matrix then being partly overwritten;
    // 1 for an order below 1. A quotient beyond the double range fails with overflow (6).
    int Invert();

  private:
    int m_;
    std::vector<double> a_;
};

// The variance of a weighted fit: sumWeightedSquares / (weightedRows − parameters). No more rows
// than parameters fails with division by zero (11) or, with fewer, invalid call (5).
double FitVariance(double sumWeightedSquares, int weightedRows, int parameters);

}  // namespace orvel
