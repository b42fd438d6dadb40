#include "cell/UnitConversions.h"

#include <cmath>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "base/Titles.h"

namespace orvel {
namespace {

constexpr double kDegree = 57.29577951307855;
constexpr double kTwoDegrees = 114.5915590261571;
constexpr const char* kPositionMask = "##0.00###";

enum class Kind { TwoTheta, Theta, Spacing, Energy };

Kind KindOf(std::string_view text) {
    if (text == kKindTwoTheta) return Kind::TwoTheta;
    if (text == kKindTheta) return Kind::Theta;
    if (text == kKindEnergy) return Kind::Energy;
    return Kind::Spacing;
}

// A converted value must be a positive number: anything else would end the column early the
// next time it is read, or stand in it as a plainly wrong position.
double Positive(double v) {
    if (!(v > 0) || !std::isfinite(v)) Raise(err::InvalidCall);
    return v;
}

double ToSpacing(Kind from, double v, double box) {
    switch (from) {
        case Kind::TwoTheta:
            return Positive(checkedDiv(box / 2, std::sin(v / 2 / kDegree)));
        case Kind::Theta:
            return Positive(checkedDiv(box / 2, std::sin(v / kDegree)));
        case Kind::Energy:
            return Positive(checkedDiv(kEnergyTimesSpacing, std::sin(box / 2 / kDegree) * v));
        case Kind::Spacing:
            break;
    }
    return v;
}

// The arcsine of λ / 2d in radians; beyond its band (1.0001 and more) there is no angle.
double BraggAngle(Context& ctx, double d, double lambda) {
    const double x = lambda / 2 / d;
    if (!(x < 1.0001)) Raise(err::InvalidCall);
    return ASN(ctx, x);
}

double FromSpacing(Context& ctx, Kind to, double d, double box) {
    switch (to) {
        case Kind::TwoTheta:
            return Positive(BraggAngle(ctx, d, box) * kTwoDegrees);
        case Kind::Theta:
            return Positive(BraggAngle(ctx, d, box) * kDegree);
        case Kind::Energy:
            return Positive(checkedDiv(kEnergyTimesSpacing, std::sin(box / 2 / kDegree) * d));
        case Kind::Spacing:
            break;
    }
    return d;
}

}  // namespace

std::optional<std::vector<std::string>> ConvertPositions(Context& ctx, std::string_view fromData,
                                                         std::string_view toData,
                                                         const std::vector<std::string>& column,
                                                         std::string_view wavelengthText) {
    const Kind from = KindOf(fromData), to = KindOf(toData);
    std::vector<std::string> texts;
    const bool ok = Trap(
        [&] {
            const double box = ParseNumberPrefix(wavelengthText);
            if ((from != Kind::Spacing || to != Kind::Spacing) && !(box > 0))
                Raise(err::InvalidCall);
            std::vector<double> values;
            for (const std::string& cell : column) {
                const double v = ParseNumberPrefix(cell);
                if (!(v > 0)) break;
                values.push_back(v);
            }
            texts.reserve(values.size());
            for (const double v : values)
                texts.push_back(FormatWithMask(FromSpacing(ctx, to, ToSpacing(from, v, box), box),
                                               kPositionMask));
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, kConversionFailed); });
    if (!ok) return std::nullopt;
    AppendToReportPad(ctx, kConversionDone);
    return texts;
}

std::optional<int> AskStandardGridColumn(Context& ctx) {
    std::optional<int> column;
    Trap(
        [&] {
            const std::string answer = ctx.ports.input.ask(
                {"Which column you want to change: 1 for Theoretical and 2 for Observed values:",
                 kProgramTitle, "2"});
            column = StrictNumberFromText<std::int16_t>(answer) - 1;
        },
        [](const OrvelError&) {});
    if (column && *column != 0 && *column != 1) {
        AppendToReportPad(ctx, kConversionFailed);
        return std::nullopt;
    }
    return column;
}

}  // namespace orvel
