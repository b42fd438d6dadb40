// The least-squares engine of the classic cell refinement: weighted linear least squares on the
// Bragg angle θ, in reciprocal space, repeated for a fixed number of cycles.
#pragma once

#include <array>
#include <cstdint>

#include "base/Matrix.h"
#include "refine/CellNumerics.h"

namespace orvel {

struct Context;

// The elements of the engine's parameter vector (1..8).
namespace lsq {
inline constexpr int kZero = 1;    // in: degrees of θ; out: radians of θ (θobs = θBragg + zero)
inline constexpr int kLambda = 2;  // in: λ (Å); out: λ/2
inline constexpr int kA = 3;       // 3..5 in: a, b, c (Å); out: a*, b*, c* (1/Å)
inline constexpr int kAlpha = 6;   // 6..8 in: α, β, γ (degrees); out: α*, β*, γ* (radians)
inline constexpr int kParameters = 8;
}  // namespace lsq

// One refine flag per element of the parameter vector, indexed 1..8.
class RefineFlags {
  public:
    bool& operator()(int element) { return on_.at(static_cast<std::size_t>(element - 1)); }
    bool operator()(int element) const { return on_.at(static_cast<std::size_t>(element - 1)); }
    int count() const;

  private:
    std::array<bool, lsq::kParameters> on_{};
};

// Refines the flagged elements of param (8 elements, the units above) from the reflections, whose
// positions are the observed θ in degrees on entry and in radians on return. Ties: the derivative
// column of a tied group is the sum of its members' columns, its members follow the group's lead
// in every cycle, and the flags of a group collapse onto its lead (so flags may change). Runs
// ncycles cycles; each but the last applies its shift, the last evaluates the matrix at the final
// values for the standard deviations, s² = Σ wΔ² / (rows of weight > 0 − refined elements).
// esd receives the standard deviations in the units of param (0 for a held element).
//
// Returns false when the run failed: a failed inversion in the last cycle, a non-finite value or a
// division by zero anywhere, or no more rows of weight above 0 than refined elements. Its lines
// ("So, you want to refine all parameters in the same time ?!", "Error flag in matrix
// inversion..." for a cycle whose inversion failed and which therefore applied no shift, and the
// trap lines) go to the report pad. Nothing refined: no cycles, esd all 0, true.
bool CellLeastSquares(Context& ctx, CellTie tie, std::int16_t ncycles, Vector& param, Vector& esd,
                      RefineFlags& refflag, Reflections& reflections);

// Replaces elements 3..8 of param (a, b, c in Å, α, β, γ in radians) by a*, b*, c* and α*, β*, γ*
// (radians); the angles through ACOS. A cell of no volume fails (invalid call or division by zero).
void DirectReciprocalWithEsd(Context& ctx, Vector& param);

}  // namespace orvel
