/*
 * Measures how far one reflection's 1/d² from the reciprocal cell lies from the 1/d² of its
 * observed angle, in layers that differ in how they fail. WeightedResidual lets errors out to its
 * caller. ReflectionResidual turns them into a report line and a 0, and ResidualDerivative calls
 * it twice, at p and at a moved copy. SumOfSquaredResiduals uses the untrapped layer, so a failing
 * reflection stops the sum instead of adding 0 like a perfect fit.
 */
#include "refine/ReflectionResidual.h"

#include <cmath>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"
#include "refine/CellNumerics.h"

namespace orvel {

namespace {
constexpr const char* kResidualFault = "error in computing the derivative...";
constexpr const char* kDerivativeFault = "error in the derivative calculation...";
}  // namespace

double WeightedResidual(const ParameterVector& p, double weight, std::int16_t h, std::int16_t k,
                        std::int16_t l, double theta) {
    const ReciprocalMetric m{p(pv::kAStar),
                             p(pv::kAStar + 1),
                             p(pv::kAStar + 2),
                             checkedFinite(std::cos(p(pv::kAlphaStar) / kDegreesPerRadian)),
                             checkedFinite(std::cos(p(pv::kAlphaStar + 1) / kDegreesPerRadian)),
                             checkedFinite(std::cos(p(pv::kAlphaStar + 2) / kDegreesPerRadian))};
    const double qCalc = InverseDSquared(IndexProductsOf(h, k, l), m);
    // The shift counts in 2θ, so θ takes half of it: θ = 30.05 with a shift of 0.1 gives 30.00.
    const double s = checkedFinite(std::sin((theta - p(pv::kZeroShift) / 2) / kDegreesPerRadian));
    const double lambda = p(pv::kLambda);
    // With s = 0.5 and λ = 1.5 this is 0.5 · 4 · 0.5 / 1.5 / 1.5 = 0.4444, the 1/d² of d = 1.5.
    const double qObs = s * 4 * s / lambda / lambda;
    return (qCalc - qObs) * weight;
}

double ReflectionResidual(Context& ctx, const ParameterVector& p, double weight, std::int16_t h,
                          std::int16_t k, std::int16_t l, double theta) {
    double r = 0;
    if (!Trap([&] { r = WeightedResidual(p, weight, h, k, l, theta); }, [](const OrvelError&) {})) {
        AppendToReportPad(ctx, kResidualFault);
        return 0;
    }
    if (!std::isfinite(r)) AppendToReportPad(ctx, kResidualFault);
    return r;
}

double ResidualDerivative(Context& ctx, double step, const ParameterVector& p, std::int16_t h,
                          std::int16_t k, std::int16_t l, double theta, std::int16_t index,
                          double weight) {
    const double r0 = ReflectionResidual(ctx, p, weight, h, k, l, theta);
    ParameterVector moved(pv::kSize);
    const bool ok = Trap(
        [&] {
            // Floating-point division by 0 raises nothing by itself, so the step is tested before
            // it is used.
            if (step == 0) Raise(err::DivisionByZero);
            for (int i = 1; i <= pv::kSize; ++i)
                moved(i) = p(i);
            moved(index) = checkedFinite(moved(index) + step);
        },
        [](const OrvelError&) {});
    if (!ok) {
        AppendToReportPad(ctx, kDerivativeFault);
        return 0;
    }
    const double r1 = ReflectionResidual(ctx, moved, weight, h, k, l, theta);
    // Two infinities of one sign would subtract to NaN. A single infinite residual passes and
    // gives an infinite quotient.
    if (std::isinf(r0) && std::isinf(r1)) {
        AppendToReportPad(ctx, kDerivativeFault);
        return 0;
    }
    return (r1 - r0) / step;
}

double SumOfSquaredResiduals(const ParameterVector& p, const Reflections& reflections) {
    double S = 0;
    for (const Reflection& r : reflections) {
        const double d = checkedFinite(WeightedResidual(p, r.weight, r.h, r.k, r.l, r.position));
        S += d * d;
    }
    // Finite residuals can still overflow when squared or added, hence this second check.
    return checkedFinite(S);
}

}  // namespace orvel
