#include "refine/ReflectionResidual.h"

#include <cmath>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"

namespace orvel {

namespace {
constexpr const char* kResidualFault = "error in computing the derivative...";
constexpr const char* kDerivativeFault = "error in the derivative calculation...";
}  // namespace

double WeightedResidual(const ParameterVector& p, double weight, std::int16_t h, std::int16_t k,
                        std::int16_t l, double theta) {
    const double cosAlpha = checkedFinite(std::cos(p(pv::kAlphaStar) / kDegreesPerRadian));
    const double cosBeta = checkedFinite(std::cos(p(pv::kAlphaStar + 1) / kDegreesPerRadian));
    const double cosGamma = checkedFinite(std::cos(p(pv::kAlphaStar + 2) / kDegreesPerRadian));
    const double hh = toInt16(h * h), kk = toInt16(k * k), ll = toInt16(l * l);
    const double lh2 = toInt16(toInt16(2 * l) * h);
    const double lk2 = toInt16(toInt16(2 * l) * k);
    const double hk2 = toInt16(toInt16(2 * h) * k);
    const double a = p(pv::kAStar), b = p(pv::kAStar + 1), c = p(pv::kAStar + 2);
    const double qCalc = kk * b * b + hh * a * a + ll * c * c + lh2 * c * a * cosBeta +
                         lk2 * c * b * cosAlpha + hk2 * b * a * cosGamma;
    const double s = checkedFinite(std::sin((theta - p(pv::kZeroShift) / 2) / kDegreesPerRadian));
    const double lambda = p(pv::kLambda);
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
    if (std::isinf(r0) && std::isinf(r1)) {
        AppendToReportPad(ctx, kDerivativeFault);
        return 0;
    }
    return (r1 - r0) / step;
}

}  // namespace orvel
