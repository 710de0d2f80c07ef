#pragma once

#include "toolkit/canvas/Canvas.h"

namespace vortela::palette {

// Every colour the program paints with, named once.

inline constexpr toolkit::Colour Black{0, 0, 0};
inline constexpr toolkit::Colour White{255, 255, 255};

/// Curves, circles, edge markers and labels of selection slot 1 and slot 2.
inline constexpr toolkit::Colour Slot1Curve{0, 0, 255};
inline constexpr toolkit::Colour Slot2Curve{255, 0, 0};

/// Row backgrounds that mark slot 1 and slot 2 in the element column and the grids.
inline constexpr toolkit::Colour SlotColour1{187, 218, 255};
inline constexpr toolkit::Colour SlotColour2{255, 209, 255};

/// An element the chosen data set lacks: background and text of its cell.
inline constexpr toolkit::Colour UnavailableBackground{192, 192, 192};
inline constexpr toolkit::Colour UnavailableText{128, 128, 128};

/// The windows, panels, radio group, element column and memos.
inline constexpr toolkit::Colour WindowGrey{192, 192, 192};

/// The help line under the main diagram.
inline constexpr toolkit::Colour HelpLineYellow{255, 255, 0};

/// The rectangle that follows the mouse during a zoom drag.
inline constexpr toolkit::Colour DragGrey{128, 128, 128};

/// The Differences window: f' difference and zero line, f'' difference.
inline constexpr toolkit::Colour DifferenceF1Green{0, 128, 0};
inline constexpr toolkit::Colour DifferenceF2Maroon{128, 0, 0};

/// The curve colour of selection slot 1 or 2.
constexpr toolkit::Colour slotCurveColour(int slot) {
    return slot == 2 ? Slot2Curve : Slot1Curve;
}

/// The row background of selection slot 1 or 2.
constexpr toolkit::Colour slotRowColour(int slot) {
    return slot == 2 ? SlotColour2 : SlotColour1;
}

} // namespace vortela::palette
