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

/// How glyphs are drawn.
enum class TextRendering {
    /// Not antialiased, so every pixel is deterministic: pictures, pages and their tests.
    Exact,
    /// Grayscale antialiasing with the glyphs hinted to the pixel rows, so small texts read
    /// well on screen and word spaces keep their width: the windows' controls.
    Smooth,
};

/// The Qt font for a canvas font drawn at dotsPerInch: its size in points becomes a pixel
/// size (rounded, at least 1), its glyphs rendered as asked.
QFont makeQFont(const Font& font, double dotsPerInch,
                TextRendering rendering = TextRendering::Exact);

/// The text as the screen shows it: a thin space between an "f" and the prime or double
/// quote after it ("f'", "f''", "f\""), whose stroke otherwise runs into the f's hook in the
/// narrow face at small sizes. Everything else is left as it is.
QString withPrimesClearOfF(const QString& text);

} // namespace toolkit
