#pragma once

#include "toolkit/canvas/Canvas.h"

#include <QFont>
#include <QString>

#include <string>

namespace toolkit {

/// The resolution at which fonts are sized on screen and on bitmaps, whatever the screen
/// reports, so that pictures do not depend on the display.
inline constexpr double ScreenDotsPerInch = 96.0;

/// The installed face that stands in for a face name: Arial becomes the metric-compatible
/// Liberation Sans; MS Sans Serif becomes Liberation Sans Narrow, the installed face in which
/// every text of the windows fits the control the layout gives it at 11 pixels (measured by
/// vortela-face-widths); any other name is kept.
QString fontFamily(const std::string& name);

/// The Qt font for a canvas font drawn at dotsPerInch: its size in points becomes a pixel
/// size (rounded, at least 1), and glyphs are not antialiased so pixels are deterministic.
QFont makeQFont(const Font& font, double dotsPerInch);

} // namespace toolkit
