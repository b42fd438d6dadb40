/*
 * Holds the wavelengths behind the radiation choices as one constant table, read by index.
 */
#include "base/Radiation.h"

namespace orvel {

// Each anode takes four rows (alpha, alpha 1, alpha 2, beta), so Mo starts at 4 * 4 = 16; the row
// without a wavelength must stay at kRadiationOther.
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

}  // namespace orvel
