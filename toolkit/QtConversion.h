#pragma once

// Conversions between the toolkit's plain types and Qt's, for the toolkit's own sources.

#include "toolkit/Canvas.h"
#include "toolkit/MouseButton.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>

namespace toolkit::qt {

inline QColor toQColor(Colour colour) {
    return QColor(colour.r, colour.g, colour.b);
}

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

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
