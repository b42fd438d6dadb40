// Fonts and sizes of the windows.
#pragma once

#include <QFont>

namespace orvel {

// The system's fixed-pitch font: the report pad's tables are aligned with blanks.
QFont FixedPitchFont();
// The system's general font for labels and controls.
QFont GeneralFont();
// Window geometry is given in twips, 1440 to the inch; pixels at the screen's resolution.
int twipsToPixels(int twips);

}  // namespace orvel
