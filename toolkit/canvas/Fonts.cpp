/*
 * Turns a canvas font into a QFont and prepares texts for display in it. makeQFont() passes the
 * face name through fontFamily() and fixes the size in pixels from the resolution it is given.
 * withPrimesClearOfF() works on the text alone, so a caller must apply it both when measuring and
 * when drawing, or the widths will not match what is painted.
 */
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

QFont makeQFont(const Font& font, double dotsPerInch, TextRendering rendering) {
    QFont result(fontFamily(font.name));
    // At 96 dots per inch a size of 8 points gives 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    const long pixels = std::lround(font.size * dotsPerInch / 72.0);
    // Qt rejects a pixel size below 1; a zero or negative size still gives a visible font.
    result.setPixelSize(static_cast<int>(std::clamp(pixels, 1L, 100000L)));
    if (rendering == TextRendering::Smooth) {
        // Hinting along the rows only keeps the advances the texts were measured with.
        result.setStyleStrategy(
            static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
        result.setHintingPreference(QFont::PreferVerticalHinting);
    } else {
        result.setStyleStrategy(QFont::NoAntialias);
    }
    return result;
}

QString withPrimesClearOfF(const QString& text) {
    constexpr char16_t ThinSpace = 0x2009;
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        result += text[at];
        const bool primeFollows = at + 1 < text.size() && (text[at + 1] == QLatin1Char('\'') ||
                                                           text[at + 1] == QLatin1Char('"') ||
                                                           text[at + 1] == QChar(0x2032));
        // In f'' only the first prime follows an f, so the pair gets one space in all.
        if (text[at] == QLatin1Char('f') && primeFollows) {
            result += QChar(ThinSpace);
        }
    }
    return result;
}

} // namespace toolkit
