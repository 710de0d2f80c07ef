/*
 * Checks how a font given in points becomes a QFont with a pixel size, an installed face and a
 * smoothing mode, and how a prime after an f is moved away from it. The cases compare properties
 * of the returned font and the text; nothing is painted.
 */
#include "toolkit/canvas/Fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(Fonts, PointsBecomePixelsAndFacesResolveToInstalledOnes) {
    struct Case {
        const char* name;
        Font font;
        double dotsPerInch;
        const char* family;
        // Points times dots per inch over 72, to the nearest pixel: 8 × 96 / 72 = 10.67 gives 11,
        // and 8 × 300 / 72 = 33.3 gives 33. A size of 0 is raised to 1.
        int pixelSize;
    };
    const Case cases[] = {
        {"Arial 10 pt on screen", {"Arial", 10, {}}, 96, "Liberation Sans", 13},
        {"Arial 8 pt on screen", {"Arial", 8, {}}, 96, "Liberation Sans", 11},
        {"lower-case arial 14 pt", {"arial", 14, {}}, 96, "Liberation Sans", 19},
        {"Arial 8 pt on a 300 dpi page", {"Arial", 8, {}}, 300, "Liberation Sans", 33},
        {"default font", Font{}, 96, "Liberation Sans Narrow", 11},
        {"other faces pass through", {"DejaVu Serif", 12, {}}, 96, "DejaVu Serif", 16},
        {"a zero size still shows", {"Arial", 0, {}}, 96, "Liberation Sans", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = makeQFont(c.font, c.dotsPerInch);
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        // QFontInfo tells which face was really found, so this needs the Liberation and DejaVu
        // fonts installed.
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family);
        // The strategy is a set of flags, so the one of interest is masked out.
        EXPECT_EQ(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    }
}

TEST(Fonts, SmoothTextIsAntialiasedInGreyAndHintedToTheRows) {
    const QFont smooth = makeQFont(Font{}, 96, TextRendering::Smooth);
    EXPECT_EQ(smooth.styleStrategy() & QFont::NoAntialias, 0);
    EXPECT_EQ(smooth.styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
    EXPECT_EQ(smooth.styleStrategy() & QFont::NoSubpixelAntialias, QFont::NoSubpixelAntialias);
    EXPECT_EQ(smooth.hintingPreference(), QFont::PreferVerticalHinting);
    // Same size as the default font without smoothing: the mode must not change the size.
    EXPECT_EQ(smooth.pixelSize(), 11);
}

TEST(Fonts, APrimeAfterAnFIsSetClearOfIt) {
    const QString thin(QChar(0x2009));
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    // The thin space goes once before a run of primes, not between them, and a text may need
    // several.
    const Case cases[] = {
        {"f'", "f'", "f" + thin + "'"},
        {"f''", "f''", "f" + thin + "''"},
        {"f\"", "f\"", "f" + thin + "\""},
        {"in a legend", "f'(Fe)- f'(Cu)", "f" + thin + "'(Fe)- f" + thin + "'(Cu)"},
        {"a prime after another letter", "x' of", "x' of"},
        {"an f before a letter", "of the", "of the"},
        {"an f at the end", "f", "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withPrimesClearOfF(c.text), c.shown);
    }
}

} // namespace
} // namespace toolkit
