#pragma once

// The canvas's colour as Qt's, for the toolkit's own sources.

#include "toolkit/canvas/Canvas.h"

#include <QColor>

namespace toolkit::qt {

inline QColor toQColor(Colour colour) {
    return QColor(colour.r, colour.g, colour.b);
}

} // namespace toolkit::qt
