#pragma once

#include <string>
#include <string_view>

namespace vortela {

/// The face a figure's texts are set in: DejaVu Sans, which every Debian system has
/// (fonts-dejavu-core) and whose measures the layout uses, with the faces a viewer without it
/// should take instead.
inline constexpr const char* FigureFontFamily = "DejaVu Sans";
inline constexpr const char* FigureFontFallbacks = "DejaVu Sans, Verdana, Arial, sans-serif";

/// The face's ascent and descent as parts of the font size.
inline constexpr double FigureFontAscent = 1901.0 / 2048;
inline constexpr double FigureFontDescent = 483.0 / 2048;

/// The advance of a UTF-8 text set in the figure's face at `size` (any unit: the answer is in
/// the same), from the face's own advance widths, without kerning. A character the table does
/// not know counts as wide as a digit.
double figureTextWidth(std::string_view text, double size);

/// The height of a line of text at `size`: ascent and descent.
inline double figureLineHeight(double size) {
    return (FigureFontAscent + FigureFontDescent) * size;
}

} // namespace vortela
