/*
 * Checks that a picture can be drawn over and then put back exactly. BitmapCanvas records the
 * areas that drawing calls touch, and ImageControl keeps a clean copy and restores it after an
 * overlay. The first test compares changed pixels with the recorded areas. The others draw
 * overlays on a control, restore it and compare the whole picture, also after a resize and by way
 * of the clipboard.
 */
#include "toolkit/canvas/BitmapCanvas.h"
#include "toolkit/controls/ImageControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace toolkit {
namespace {

constexpr Colour Red{255, 0, 0};
constexpr Colour Yellow{255, 255, 0};
constexpr int Width = 200;
constexpr int Height = 120;

// Wraps into 0 to 255, also below zero: 255 - 119 * 3 is -102, which the cast turns into 154.
std::uint8_t byte(int value) {
    return static_cast<std::uint8_t>(value % 256);
}

// A picture whose neighbouring pixels differ, so that an overlay pixel left behind, or one put
// back from the wrong place, shows.
void drawBusyPicture(Canvas& canvas) {
    for (int y = 0; y < Height; ++y) {
        canvas.pen.colour = Colour{byte(y * 7), byte(255 - y * 3), byte(y * 13)};
        canvas.moveTo(0, y);
        canvas.lineTo(Width, y);
    }
    // Every third column is drawn over the rows, so the colours vary in both directions.
    for (int x = 0; x < Width; x += 3) {
        canvas.pen.colour = Colour{byte(x * 11), byte(x), byte(200 - x)};
        canvas.moveTo(x, 0);
        canvas.lineTo(x, Height);
    }
    // The size stays set on the canvas afterwards, as does the last pen colour.
    canvas.font.size = 12;
    canvas.textOut(10, 10, "Clean picture");
}

// The pixels of `after` that differ from `before` all lie in the recorded areas.
bool changesRecorded(const QImage& before, const BitmapCanvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // The canvas is const here, so image() only reads. Through a non-const canvas the same
            // call marks the whole buffer as changed, as the test below shows.
            if (before.pixel(x, y) == canvas.image().pixel(x, y)) {
                continue;
            }
            bool inside = false;
            // Right and bottom are exclusive, so neighbouring areas do not overlap.
            for (const Rect& area : canvas.changedAreas()) {
                inside = inside ||
                         (x >= area.left && x < area.right && y >= area.top && y < area.bottom);
            }
            if (!inside) {
                return false;
            }
        }
    }
    return true;
}

TEST(BitmapCanvasChanges, EachCallIsRecordedByTheBoxItDrewOver) {
    BitmapCanvas canvas(Width, Height);
    EXPECT_TRUE(canvas.allChanged()) << "a new buffer counts as changed everywhere";
    drawBusyPicture(canvas);
    canvas.forgetChanges();
    EXPECT_FALSE(canvas.allChanged());
    EXPECT_TRUE(canvas.changedAreas().empty());
    // The canvas is not const, so this call counts as taking the buffer for writing. The changes
    // must therefore be forgotten again before the lines are drawn.
    const QImage before = canvas.image().copy();
    EXPECT_TRUE(canvas.allChanged()) << "the buffer was taken for writing";
    canvas.forgetChanges();

    // What a mouse readout and a zoom drag draw: thin lines, a few pixels in all.
    canvas.pen.style = PenStyle::Dotted;
    canvas.moveTo(57, 0);
    canvas.lineTo(57, Height);
    canvas.pen.style = PenStyle::Solid;
    canvas.moveTo(150, 100);
    canvas.lineTo(20, 100);
    canvas.lineTo(20, 30);
    canvas.lineTo(150, 30);
    canvas.lineTo(150, 100);
    EXPECT_TRUE(changesRecorded(before, canvas));
    long long recorded = 0;
    for (const Rect& area : canvas.changedAreas()) {
        recorded += static_cast<long long>(area.width()) * area.height();
    }
    // The vertical line is 120 pixels long, the frame's sides 131 (from 20 to 150) and 71 (from 30
    // to 100), twice each: 524 together. Doubled for some margin that is 1048, far below the 24000
    // pixels of the picture, so one box around the whole frame would fail.
    EXPECT_LT(recorded, 2 * (Height + 2 * 131 + 2 * 71)) << "the lines' boxes, not the frame's";

    canvas.font = Font{"MS Sans Serif", 14, Red};
    canvas.textOut(30, 60, "Overlay");
    canvas.pen.width = 5;
    // Reaches beyond the left and bottom edges, so the recording has to cope with a box that is
    // partly outside.
    canvas.ellipse(-10, 90, 40, 140);
    // Nothing was forgotten since the lines, so their areas and the new ones are checked together
    // against the same earlier picture.
    EXPECT_TRUE(changesRecorded(before, canvas));

    // The size is the same as before, yet a resize still counts as a change everywhere.
    canvas.resize(Width, Height);
    EXPECT_TRUE(canvas.allChanged());
}

// An image of 200 × 120 showing a busy picture, kept as its clean copy.
class CleanCopyTest : public ::testing::Test {
protected:
    CleanCopyTest() {
        window.resize(Width + 40, Height + 40);
        // The order counts: bounds first, then the picture, then the copy, which takes what is on
        // the canvas at that moment.
        image.setBounds(10, 10, Width, Height);
        drawBusyPicture(image.canvas());
        image.keepCleanCopy();
        clean = image.picture();
    }

    // Declared before the control, which is given its address, so that the window is destroyed
    // after it.
    QWidget window;
    ImageControl image{&window};
    QImage clean;
};

// Putting back only what an overlay touched must leave what putting back the whole picture
// does: the clean picture itself, on a canvas with a fresh bitmap's settings.
TEST_F(CleanCopyTest, PuttingTheCopyBackUndoesEachOverlayAsAWholeCopyWould) {
    struct Overlay {
        const char* name;
        std::function<void(ImageControl&)> draw;
    };
    const Overlay overlays[] = {
        {"dotted line across the picture",
         [](ImageControl& control) {
             Canvas& canvas = control.canvas();
             canvas.pen.style = PenStyle::Dotted;
             // Starts 5 pixels above the picture and ends 5 below it, so the line crosses both
             // edges.
             canvas.moveTo(57, -5);
             canvas.lineTo(57, Height + 5);
         }},
        {"the same line again, on the restored picture",
         [](ImageControl& control) {
             Canvas& canvas = control.canvas();
             canvas.pen.style = PenStyle::Dotted;
             canvas.moveTo(57, -5);
             canvas.lineTo(57, Height + 5);
         }},
        {"wide dotted diagonal from beyond the edge",
         [](ImageControl& control) {
             Canvas& canvas = control.canvas();
             canvas.pen = Pen{Red, 3, PenStyle::Dotted};
             canvas.moveTo(-20, 10);
             canvas.lineTo(120, 90);
         }},
        {"wide solid line",
         [](ImageControl& control) {
             Canvas& canvas = control.canvas();
             canvas.pen.width = 5;
             canvas.moveTo(30, 50);
             canvas.lineTo(120, 50);
         }},
        {"filled rectangle with a wide pen, partly outside",
         [](ImageControl& control) {
             Canvas& canvas = control.canvas();
             canvas.pen = Pen{Red, 4, PenStyle::Solid};
             canvas.brush.colour = Yellow;
             canvas.rectangle(150, 80, Width + 30, Height + 20);
         }},
        {"zoom frame drawn line by line",
         [](ImageControl& control) {
             Canvas& canvas = control.canvas();
             canvas.pen.colour = Colour{128, 128, 128};
             canvas.moveTo(180, 110);
             canvas.lineTo(5, 110);
             canvas.lineTo(5, 4);
             canvas.lineTo(180, 4);
             canvas.lineTo(180, 110);
         }},
        {"text in a box and text clipped to a rectangle",
         [](ImageControl& control) {
             Canvas& canvas = control.canvas();
             canvas.font = Font{"MS Sans Serif", 14, Red};
             canvas.textOut(30, 60, "Overlay g");
             // Without a filled background the letters alone change pixels. The text starts at 95,
             // left of the rectangle's 100, so its beginning is cut off.
             canvas.brush.solid = false;
             canvas.textRect({100, 5, 140, 25}, 95, 0, "Clipped text");
         }},
        {"ellipse through the edge",
         [](ImageControl& control) { control.canvas().ellipse(-15, 70, 45, 130); }},
        {"the whole picture blanked",
         [](ImageControl& control) {
             control.canvas().fillRect({0, 0, Width, Height});
         }},
        {"nothing drawn", [](ImageControl&) {}},
    };
    // All overlays use the same control in turn, so anything left behind by one also spoils the
    // next. The repeated line shows that changes are recorded afresh after a restore, and the
    // empty overlay that restoring with nothing to undo does no harm.
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.name);
        overlay.draw(image);
        image.restoreCleanCopy();
        EXPECT_TRUE(image.picture() == clean);
        const BitmapCanvas& canvas = image.canvas();
        // The settings come back as defaults, not as they were when the copy was kept: the busy
        // picture had left a font size of 12, and overlays leave wide pens or clear brushes.
        EXPECT_EQ(canvas.pen, Pen{});
        EXPECT_EQ(canvas.brush, Brush{});
        EXPECT_EQ(canvas.font, Font{});
        EXPECT_EQ(canvas.penPos(), (Point{0, 0}));
    }
}

TEST_F(CleanCopyTest, AfterAResizeTheCopyComesBackAtItsOwnSize) {
    // The bitmap is now 150 × 100, while the copy is still 200 × 120.
    image.setBounds(10, 10, Width - 50, Height - 20);
    // Areas recorded on the smaller bitmap do not cover the larger copy, so the restore has to
    // bring back the whole picture, its size included.
    image.canvas().textOut(5, 5, "On the resized bitmap");
    image.restoreCleanCopy();
    EXPECT_TRUE(image.picture() == clean);
}

TEST_F(CleanCopyTest, TheClipboardGetsTheBitmapAsShown) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    image.copyToClipboard();
    // The clipboard may return another pixel format, so the image is converted before the
    // comparison.
    EXPECT_TRUE(clipboard.image().convertToFormat(QImage::Format_RGB32) == clean);

    image.canvas().rectangle(20, 20, 60, 60);
    const QImage overlaid = image.picture();
    // If the rectangle had changed nothing, the comparisons below could not tell the overlaid
    // picture from the clean one.
    ASSERT_FALSE(overlaid == clean);
    image.copyToClipboard();
    EXPECT_TRUE(clipboard.image().convertToFormat(QImage::Format_RGB32) == overlaid);

    image.restoreCleanCopy();
    EXPECT_TRUE(clipboard.image().convertToFormat(QImage::Format_RGB32) == overlaid)
        << "the clipboard keeps its own copy";
    // Copying once more replaces the overlaid picture with the restored one.
    image.copyToClipboard();
    EXPECT_TRUE(clipboard.image().convertToFormat(QImage::Format_RGB32) == clean);
}

} // namespace
} // namespace toolkit
