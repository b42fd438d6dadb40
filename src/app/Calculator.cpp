#include "app/Calculator.h"

#include <cmath>

#include "app/Errors.h"
#include "app/TextRules.h"

namespace orvel {

const std::array<RadiationLine, 25> RadiationTable = {{
    {"Cu -K alpha", 1.54178},   {"Cu -K alpha 1", 1.540562}, {"Cu -K alpha 2", 1.54439},
    {"Cu -K beta", 1.3921},     {"Cr -K alpha", 2.29089},    {"Cr -K alpha 1", 2.2897},
    {"Cr -K alpha 2", 2.2936},  {"Cr -K beta", 2.0848},      {"Fe -K alpha", 1.93734},
    {"Fe -K alpha 1", 1.93604}, {"Fe -K alpha 2", 1.93998},  {"Fe -K beta", 1.75653},
    {"Co -K alpha", 1.7915},    {"Co -K alpha 1", 1.78896},  {"Co -K alpha 2", 1.79285},
    {"Co -K beta", 1.62075},    {"Mo -K alpha", 0.71073},    {"Mo -K alpha 1", 0.7093},
    {"Mo -K alpha 2", 0.71359}, {"Mo -K beta", 0.63225},     {"Ag -K alpha", 0.5608},
    {"Ag -K alpha 1", 0.5594},  {"Ag -K alpha 2", 0.56379},  {"Ag -K beta", 0.49701},
    {"Other...", std::nullopt},
}};

namespace {

constexpr double kDegree = 57.29577951307855;
constexpr const char* kResultMask = "##0.00000";

std::optional<std::string> Attempt(double (*compute)(const std::string&, const std::string&),
                                   const std::string& a, const std::string& b) {
    std::optional<std::string> result;
    Trap([&] { result = FormatWithMask(compute(a, b), kResultMask); }, [](const OrvelError&) {});
    return result;
}

double TwoTheta(const std::string& wavelength, const std::string& d) {
    const double x = checkedDiv(ParseNumberPrefix(wavelength) / 2.0, ParseNumberPrefix(d));
    return 2.0 * std::atan(checkedDiv(x, checkedSqrt(1.0 - x * x))) * kDegree;
}

double Spacing(const std::string& wavelength, const std::string& twoTheta) {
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
