/*
 * Turns the calculator's box texts into 2θ or d by Bragg's law, λ = 2d sin θ. The handlers run a
 * formula through Attempt, which turns a raised error into an empty optional. The handler then
 * either clears the dependent box or keeps its old text.
 */
#include "app/Calculator.h"

#include <cmath>

#include "base/Errors.h"
#include "base/TextRules.h"

namespace orvel {

namespace {

constexpr double kDegree = 57.29577951307855;
constexpr const char* kResultMask = "##0.00000";

std::optional<std::string> Attempt(double (*compute)(const std::string&, const std::string&),
                                   const std::string& a, const std::string& b) {
    std::optional<std::string> result;
    Trap([&] { result = FormatWithMask(compute(a, b), kResultMask); }, [](const OrvelError&) {});
    return result;
}

// θ = arcsin(λ / 2d), got as atan(x / √(1 - x²)). With λ and d both 1.54178, x is 0.5, θ is 30
// degrees and the result 60.
double TwoTheta(const std::string& wavelength, const std::string& d) {
    const double x = checkedDiv(ParseNumberPrefix(wavelength) / 2.0, ParseNumberPrefix(d));
    return 2.0 * std::atan(checkedDiv(x, checkedSqrt(1.0 - x * x))) * kDegree;
}

double Spacing(const std::string& wavelength, const std::string& twoTheta) {
    // The half angle passes through its text form, so it keeps only the digits NumberText gives.
    const double theta =
        ParseNumberPrefix(NumberText(StrictNumberFromText<double>(twoTheta) / 2.0));
    return checkedDiv(ParseNumberPrefix(wavelength) / 2.0, std::sin(theta / kDegree));
}

}  // namespace

std::optional<std::string> ComputeTwoThetaText(const std::string& wavelength,
                                               const std::string& d) {
    return Attempt(TwoTheta, wavelength, d);
}

void Calculator::radiationChosen(int index) {
    if (index < 0 || index >= static_cast<int>(RadiationTable.size())) return;
    radiationIndex = index;
    // An entry without a wavelength keeps the typed one.
    if (RadiationTable[index].wavelength)
        wavelength = NumberText(*RadiationTable[index].wavelength);
    if (auto r = ComputeTwoThetaText(wavelength, d)) twoTheta = *r;
}

void Calculator::dTyped() {
    twoTheta = ComputeTwoThetaText(wavelength, d).value_or("");
}

void Calculator::twoThetaTyped() {
    d = Attempt(Spacing, wavelength, twoTheta).value_or("");
}

void Calculator::wavelengthTyped() {
    radiationIndex = kRadiationOther;
    if (auto r = ComputeTwoThetaText(wavelength, d)) twoTheta = *r;
}

}  // namespace orvel
