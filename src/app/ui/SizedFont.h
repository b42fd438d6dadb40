// A window font at the point size a window asks for.
#pragma once

#include <QFont>

namespace orvel {

inline QFont SizedFont(QFont font, double points, bool bold = false) {
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace orvel
