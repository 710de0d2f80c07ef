#pragma once

// Conversions between the standard library's strings and Qt's, for the toolkit's own sources.

#include <QString>

#include <string>

namespace toolkit::qt {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

} // namespace toolkit::qt
