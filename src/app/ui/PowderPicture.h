// The picture of the splash and About windows: a drawn powder pattern.
#pragma once

#include <QPixmap>
#include <QSize>

namespace orvel {

QPixmap DrawPowderPattern(QSize size);

}  // namespace orvel
