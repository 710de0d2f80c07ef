#pragma once

#include "plot/FigureDescription.h"
#include "toolkit/canvas/FigureCanvas.h"

namespace vortela {

/// Draws the figure on a canvas of its size in points: white ground, the edges' lines and
/// labels, the curves (f′ solid, f″ dashed, markers on the points when asked), the frame with
/// its axes on the left and bottom (and the wavelength axis on top), and the legend. The SVG
/// groups are named "edges", "curves", "markers", "frame", "axes" and "legend".
void drawPaperFigure(toolkit::FigureCanvas& canvas, const FigureDescription& figure);

} // namespace vortela
