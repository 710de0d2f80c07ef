#pragma once

// Conversions between the toolkit's plain types and Qt's, for the toolkit's own sources.

#include "toolkit/Canvas.h"

#include <QColor>
#include <QString>

#include <string>

namespace toolkit::qt {

inline QColor ToQColor(Colour colour) {
    return QColor(colour.r, colour.g, colour.b);
}

inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}

} // namespace toolkit::qt
