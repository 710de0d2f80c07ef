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
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family);
        EXPECT_EQ(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    }
}

} // namespace
} // namespace toolkit
