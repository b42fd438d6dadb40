// One reflection of a computed reflection list: the reflection generation of the unit-cell
// window fills all five fields, the hkl assignment of the outside programs h, k, l and d.
#pragma once

#include <cstdint>

namespace orvel {

struct ReflectionRecord {
    std::int16_t h = 0;
    std::int16_t k = 0;
    std::int16_t l = 0;
    float twoTheta = 0.0f;  // degrees; 0 when the reflection cannot occur at the wavelength
    float d = 0.0f;         // Å; 0 when twoTheta is 0, or when the reflection has been dropped
};

}  // namespace orvel
