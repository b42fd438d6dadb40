// Interim widget-edge helpers of the main window's files.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <string>
#include <string_view>

namespace orvel::interim {

inline QString toQ(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
// Only characters that exist in Latin-1 survive this conversion, so a round trip through toQ is
// exact for Latin-1 text alone.
inline std::string fromQ(const QString& s) {
    return s.toLatin1().toStdString();
}

// A twip is 1/1440 inch. At 96 dpi, 2160 twips give 144 pixels, and 108 twips give 7.2, which
// becomes 7. Adding 0.5 before the cast rounds values that are not negative to the nearest pixel.
// Without a screen, 96 dpi is assumed.
inline int twipsToPixels(int t) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(t * dpi / 1440.0 + 0.5);
}

inline QFont FixedPitchFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

inline QFont GeneralFont() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

inline int twips(int t) {
    return twipsToPixels(t);
}

inline QFont Sized(QFont f, double points, bool bold = false) {
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace orvel::interim
