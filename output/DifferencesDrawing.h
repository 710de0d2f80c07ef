#pragma once

#include "data/ProgramState.h"
#include "output/DifferenceGrid.h"
#include "toolkit/canvas/Canvas.h"

#include <string>

namespace vortela {

/// The legend sits this far left of the window's middle column, on this row.
inline constexpr int DifferencesLegendLeftOfMiddle = 100;
inline constexpr int DifferencesLegendRow = 10;

/// The legend line naming slot 2 first in each difference, e.g. for Fe in slot 1 and Cu in
/// slot 2: Green: f'(Cu)- f'(Fe)  Maroon: f"  (Cu)- f"(Fe)
std::string differencesLegend(const std::string& symbol1, const std::string& symbol2);

/// Clears the whole image with a white rectangle outlined in the canvas's current pen.
void clearDifferencesImage(toolkit::Canvas& canvas, int imageWidth, int imageHeight);

/// Draws the differences onto a cleared image of imageWidth × imageHeight pixels in a window
/// formWidth pixels wide: the legend in whatever font the canvas holds, the factor axis from
/// DeltaMin to DeltaMax in black, the f' difference in green, the f'' difference in maroon,
/// then the green zero line across the energy window. Leaves the pen green and the font
/// maroon at size 8, which the next legend takes.
void drawDifferences(toolkit::Canvas& canvas, int imageWidth, int imageHeight, int formWidth,
                     const ProgramState& state, const DifferenceGrid& grid);

} // namespace vortela
