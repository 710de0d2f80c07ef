#include "toolkit/canvas/Fonts.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

QString fontFamily(const std::string& name) {
    const QString family = QString::fromStdString(name);
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Sans");
    }
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Sans Narrow");
    }
    return family;
}

QFont makeQFont(const Font& font, double dotsPerInch) {
    QFont result(fontFamily(font.name));
    const long pixels = std::lround(font.size * dotsPerInch / 72.0);
    // Qt rejects a pixel size below 1; a zero or negative size still gives a visible font.
    result.setPixelSize(static_cast<int>(std::clamp(pixels, 1L, 100000L)));
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
}

} // namespace toolkit
