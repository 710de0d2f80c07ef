#pragma once

#include "toolkit/canvas/Canvas.h"

namespace toolkit {

// The fixed colours of the classic desktop look the windows were laid out for. Controls use
// them for their own drawing, so a grid or panel looks the same whatever the Qt style.

/// Face of buttons, fixed grid cells and panels.
inline constexpr Colour ButtonFaceColour{192, 192, 192};
/// Dark side of a lowered bevel, and grid lines on a button-face grid.
inline constexpr Colour ButtonShadowColour{128, 128, 128};
/// Light side of a lowered bevel.
inline constexpr Colour ButtonHighlightColour{255, 255, 255};
/// Background of edit boxes and of grids unless set otherwise.
inline constexpr Colour WindowColour{255, 255, 255};
/// Text in windows and controls.
inline constexpr Colour WindowTextColour{0, 0, 0};
/// Grid lines between ordinary cells, unless the grid itself is button-face grey.
inline constexpr Colour GridLineColour{192, 192, 192};
/// Grid lines around fixed cells, and single borders.
inline constexpr Colour FrameColour{0, 0, 0};

} // namespace toolkit
