// The residual of one indexed reflection against a reciprocal cell, a wavelength and a zero
// shift, and its derivative by a forward difference: what the Gauss-Newton and the
// variable-metric refinements linearise and minimise.
#pragma once

#include <array>
#include <cstdint>

#include "base/Matrix.h"
#include "refine/CellNumerics.h"

namespace orvel {

struct Context;

// The working vector of the Gauss-Newton, variable-metric and grid-search refinements, elements
// 1 to 8: a*, b*, c* (1/Å), α*, β*, γ* (degrees), λ (Å) and the zero shift (degrees of 2θ,
// counted as 2θ measured − 2θ real, so the corrected angle is 2θ − shift; the reports show its
// negative, the zero error).
using ParameterVector = Vector;
namespace pv {
inline constexpr int kAStar = 1;      // 1..3 a*, b*, c*
inline constexpr int kAlphaStar = 4;  // 4..6 α*, β*, γ*
inline constexpr int kLambda = 7;
inline constexpr int kZeroShift = 8;
inline constexpr int kSize = 8;
}  // namespace pv

// One refine flag per element of the ParameterVector (index 0 for element 1): 1 refined or
// searched, 0 held.
using VectorFlags = std::array<std::int16_t, pv::kSize>;

// (Qcalc − Qobs)·weight: Qcalc the 1/d² of h k l from the reciprocal cell, Qobs = 4 sin²(θ −
// shift/2) / λ² with θ the observed Bragg angle in degrees. Untrapped: an index product beyond
// 16 bits raises overflow (6), a non-finite angle raises overflow too, and a wavelength of 0
// gives a non-finite result that the caller must judge.
double WeightedResidual(const ParameterVector& p, double weight, std::int16_t h, std::int16_t k,
                        std::int16_t l, double theta);

// WeightedResidual with the routine's own trap: a fault appends "error in computing the
// derivative..." and gives 0; a non-finite result appends the same line and is returned as it is.
double ReflectionResidual(Context& ctx, const ParameterVector& p, double weight, std::int16_t h,
                          std::int16_t k, std::int16_t l, double theta);

// (residual with element index of p raised by step − residual at p) / step. An index outside
// 1..8, a step of 0, an element that overflows or two infinite residuals append "error in the
// derivative calculation..." and give 0. p is not changed.
double ResidualDerivative(Context& ctx, double step, const ParameterVector& p, std::int16_t h,
                          std::int16_t k, std::int16_t l, double theta, std::int16_t index,
                          double weight);

// Σ WeightedResidual² over the reflections (positions θ in degrees); untrapped, and a
// non-finite residual or sum fails with overflow (6).
double SumOfSquaredResiduals(const ParameterVector& p, const Reflections& reflections);

}  // namespace orvel
