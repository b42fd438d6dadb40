// The crystal systems, by their index in the unit-cell window's crystal-system list.
#pragma once

#include <array>

namespace orvel {

enum CrystalSystem : int {
    kCubic = 0,
    kTetragonal = 1,
    kOrthorhombic = 2,
    kRhombohedral = 3,
    kHexagonal = 4,
    kMonoclinic = 5,
    kTriclinic = 6,
};

// The list's entries, in index order.
inline constexpr std::array<const char*, 7> kCrystalSystemNames = {
    "Cubic", "Tetragonal", "Orthorhombic", "Rhombohedral", "Hexagonal", "Monoclinic", "Triclinic",
};

}  // namespace orvel
