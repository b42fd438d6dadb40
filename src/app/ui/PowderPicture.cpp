/*
 * Computes a smooth diffraction profile from a small table of peaks and paints it with axes and
 * tick marks. The curve and the ticks share the same table and the same 10 to 80 degree scale, so
 * each tick stands under its peak.
 */
#include "app/ui/PowderPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvel {

namespace {

// Peak positions (2θ) and heights of a simple cubic phase, drawn as pseudo-Voigt-like bumps.
struct Peak {
    double position, height, width;
};
constexpr Peak kPeaks[] = {{21.0, 0.35, 0.5}, {28.4, 1.0, 0.45}, {32.9, 0.55, 0.45},
                           {47.3, 0.8, 0.55}, {56.1, 0.45, 0.6}, {58.8, 0.2, 0.6},
                           {69.1, 0.18, 0.7}, {76.3, 0.3, 0.75}};

// Each peak is half Lorentzian and half Gaussian over a slowly falling background. At the centre u
// is 0 and the full height is added; at u = 1 the sum is 0.25 + 0.248, about half, so width is the
// half width at half height.
double Intensity(double twoTheta) {
    double y = 0.06 + 0.05 * std::exp(-(twoTheta - 10.0) / 25.0);
    for (const Peak& p : kPeaks) {
        const double u = (twoTheta - p.position) / p.width;
        y += p.height * (0.5 / (1.0 + u * u) + 0.5 * std::exp(-0.7 * u * u));
    }
    return y;
}

}  // namespace

QPixmap DrawPowderPattern(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(250, 250, 246));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double left = w * 0.08, right = w * 0.96, top = h * 0.08, bottom = h * 0.88;

    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    p.drawLine(QPointF(left, bottom), QPointF(left, top));

    QPainterPath curve;
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        const double t = 10.0 + 70.0 * i / steps;
        const double x = left + (right - left) * i / steps;
        // The tallest peak, at 28.4, reaches about 1.09 with its background, so dividing by 1.12
        // keeps the curve just below the top of the frame. A higher peak in the table would need a
        // larger divisor.
        const double y = bottom - (bottom - top) * Intensity(t) / 1.12;
        if (i == 0)
            curve.moveTo(x, y);
        else
            curve.lineTo(x, y);
    }
    p.setPen(QPen(QColor(20, 60, 170), std::max(1.0, w / 180.0)));
    p.drawPath(curve);

    p.setPen(QPen(QColor(200, 30, 30), 1));
    for (const Peak& k : kPeaks) {
        // This must stay the inverse of the curve's mapping: 45 degrees falls halfway between left
        // and right in both.
        const double x = left + (right - left) * (k.position - 10.0) / 70.0;
        p.drawLine(QPointF(x, bottom + h * 0.02), QPointF(x, bottom + h * 0.06));
    }
    return pixmap;
}

}  // namespace orvel
