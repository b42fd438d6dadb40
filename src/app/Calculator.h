// The d-spacing / 2θ calculator of the main window.
#pragma once

#include <optional>
#include <string>

#include "base/Radiation.h"

namespace orvel {

// The calculator's boxes and the list's selection, as texts. Every handler of the window reads
// its boxes into this, runs the step and writes the boxes back.
struct Calculator {
    int radiationIndex = 0;
    std::string wavelength = "1.54178";  // txt
    std::string d;                       // Text1
    std::string twoTheta;                // Text2

    // A radiation was chosen (or the list got the focus): an anode line puts its wavelength
    // into the wavelength box; then 2θ is computed, a failure leaving the 2θ box as it is.
    void radiationChosen(int index);
    // The d box changed: 2θ is computed; a failure empties the 2θ box.
    void dTyped();
    // The 2θ box changed: it must be a number as a whole; d is computed; a failure empties d.
    void twoThetaTyped();
    // The wavelength box changed by a key: "Other..." is selected and 2θ computed from the new
    // text; a failure changes nothing.
    void wavelengthTyped();
};

// 2θ in degrees, "##0.00000", from the wavelength and d texts; nothing when it cannot be
// computed (d empty or 0, λ / 2d at or beyond 1).
std::optional<std::string> ComputeTwoThetaText(const std::string& wavelength, const std::string& d);

}  // namespace orvel
