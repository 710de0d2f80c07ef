/*
 * Checks drawing through a PainterCanvas by what it leaves on a small white image and by the pen
 * position it reports. The fixture owns the image, the painter and the canvas. A test draws, then
 * ends the painter and reads the pixels, either directly or as the box around everything that is
 * no longer white.
 */
#include "toolkit/canvas/PainterCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace toolkit {
namespace {

constexpr QRgb White = 0xffffffffu;
constexpr Colour Red{255, 0, 0};
constexpr Colour Green{0, 128, 0};

/// A canvas over a painter on a white image, as a grid cell is painted.
class PainterCanvasTest : public ::testing::Test {
protected:
    PainterCanvasTest() : image_(40, 30, QImage::Format_RGB32) { start(); }

    /// Starts painting on a white image.
    void start() {
        // An active painter has to end before it can begin again on the image.
        if (painter_.isActive()) {
            painter_.end();
        }
        image_.fill(White);
        painter_.begin(&image_);
    }

    /// Ends painting and gives the box of the pixels that are no longer white, right and
    /// bottom exclusive.
    Rect inkedBox() {
        if (painter_.isActive()) {
            painter_.end();
        }
        // The box starts inside out, so the first inked pixel sets all four sides. An untouched
        // image gives back these extreme values, which match no expected box.
        Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                if (image_.pixel(x, y) != White) {
                    // One is added because right and bottom are exclusive: ink up to column 24
                    // gives a right of 25.
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }

    // The order matters: the image is built before the painter and the painter before the canvas,
    // and they go in reverse. The canvas is built while the painter is still inactive; start()
    // begins it afterwards.
    QImage image_;
    QPainter painter_;
    PainterCanvas canvas_{painter_, 96};
};

TEST_F(PainterCanvasTest, ShapesStayInsideTheirBox) {
    struct Case {
        const char* name;
        int penWidth;
        bool ellipse;
    };
    const Case cases[] = {{"rectangle", 1, false},
                          {"rectangle, wide pen", 3, false},
                          {"ellipse", 1, true},
                          {"ellipse, wide pen", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This renews the image, not the canvas settings, so each case sets its own pen and brush.
        start();
        canvas_.pen.width = c.penWidth;
        canvas_.pen.colour = Red;
        canvas_.brush.colour = Green;
        if (c.ellipse) {
            canvas_.ellipse(5, 4, 25, 20);
        } else {
            canvas_.rectangle(5, 4, 25, 20);
        }
        // A pen 3 pixels wide has to grow inwards, as the box is the same for both widths.
        EXPECT_EQ(inkedBox(), (Rect{5, 4, 25, 20}));
        EXPECT_EQ(image_.pixelColor(15, 12), QColor(0, 128, 0)) << "filled with the brush";
    }
}

TEST_F(PainterCanvasTest, TextOutFillsItsBoxAndEndsAtItsRight) {
    canvas_.font = {"Arial", 10, Red};
    canvas_.brush.colour = Green;
    const int width = canvas_.textWidth("Hg");
    canvas_.textOut(3, 4, "Hg");
    EXPECT_EQ(canvas_.penPos(), (Point{3 + width, 4}));
    // The brush fills the background, so the ink reaches the edges of the box even where the
    // letters do not.
    EXPECT_EQ(inkedBox(), (Rect{3, 4, 3 + width, 4 + canvas_.textHeight("Hg")}));
}

TEST_F(PainterCanvasTest, LinesMoveThePositionAndFarAwayShapesAreSafe) {
    canvas_.moveTo(2, 10);
    canvas_.lineTo(30, 10);
    EXPECT_EQ(canvas_.penPos(), (Point{30, 10}));
    canvas_.pen.style = PenStyle::Dotted;
    canvas_.brush.solid = false;
    // Coordinates at the ends of int, where a plain width or an added pixel would overflow.
    canvas_.lineTo(INT_MIN, INT_MAX);
    canvas_.lineTo(INT_MAX, 20);
    canvas_.rectangle(INT_MIN, INT_MIN, INT_MAX, 2);
    canvas_.ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    canvas_.textOut(INT_MAX - 2, INT_MIN, "far away");
    // Adding the text's width to INT_MAX - 2 would overflow, so the position stops at INT_MAX.
    EXPECT_EQ(canvas_.penPos(), (Point{INT_MAX, INT_MIN}));
    canvas_.textRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MIN, 0, "far away");
    painter_.end();
    // The first line is still there: the unfilled shapes drawn after it did not cover it.
    EXPECT_EQ(image_.pixelColor(10, 10), QColor(Qt::black));
}

} // namespace
} // namespace toolkit
