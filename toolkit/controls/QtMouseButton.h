#pragma once

// Qt's mouse buttons as the ones the windows tell apart, for the toolkit's own sources.

#include "toolkit/controls/MouseButton.h"

#include <Qt>

#include <optional>

namespace toolkit::qt {

/// The button the windows tell apart; none for the others.
inline std::optional<MouseButton> toMouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace toolkit::qt
