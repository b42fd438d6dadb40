/*
 * Reads the system fonts and the primary screen's resolution from Qt at each call, caching
 * nothing.
 */
#include "platform/qt/UiMetrics.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace orvel {

QFont FixedPitchFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QFont GeneralFont() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

int twipsToPixels(int twips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 96 dots per inch are assumed: 1440 twips then give 96 pixels.
    const double dotsPerInch = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

}  // namespace orvel
