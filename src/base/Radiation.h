// The system's radiation table: the anode lines of the calculator and the unit-cell window.
#pragma once

#include <array>
#include <optional>

namespace orvel {

struct RadiationLine {
    const char* label;
    std::optional<double> wavelength;  // Ångström; none for the user's own value
};

// Index 0..23: the anode lines; 24: the user's own value ("Other..." in the calculator).
inline constexpr int kRadiationOther = 24;
extern const std::array<RadiationLine, 25> RadiationTable;

}  // namespace orvel
