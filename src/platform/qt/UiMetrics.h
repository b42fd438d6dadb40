// Fonts and sizes of the windows.
#pragma once

#include <QFont>

namespace orvel {

// The system's fixed-pitch font: the report pad's tables are aligned with blanks.
QFont FixedPitchFont();
// The system's general font for labels and controls.
QFont GeneralFont();
// A window font at the point size a window asks for.
inline QFont SizedFont(QFont font, double points, bool bold = false) {
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
// Window geometry is given in twips, 1440 to the inch; pixels at the screen's resolution.
int twipsToPixels(int twips);

}  // namespace orvel
