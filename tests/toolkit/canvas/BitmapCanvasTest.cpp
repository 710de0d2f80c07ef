/*
 * Checks what the canvas draws, pixel for pixel: lines, rectangles, ellipses, fills and text, at
 * scale one and two and at the far ends of the int range. A test sets the pen, brush or font,
 * draws on a small canvas of its own, and reads the result back through pixel(). What it read is
 * then compared as a picture of letters, as a sorted list of points, as counts inside and outside
 * a box, or at a few chosen pixels. No canvas is shared between tests, but within one the order
 * matters, because drawing uses the tools and the pen position as they stand at the call.
 */
#include "toolkit/canvas/BitmapCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace toolkit {
namespace {

// The tests draw in these five colours alone, far enough apart that a blend of two cannot pass for
// either. A test that draws in another colour needs a letter for it in letter() as well.
constexpr Colour Black{0, 0, 0};
constexpr Colour White{255, 255, 255};
constexpr Colour Green{0, 128, 0};
constexpr Colour Yellow{255, 255, 0};
constexpr Colour Red{255, 0, 0};

// Colours are matched exactly, so a pixel that is even slightly off, such as one softened by
// antialiasing, becomes '?' and makes the picture comparison fail.
char letter(Colour colour) {
    if (colour == White) {
        return '.';
    }
    if (colour == Black) {
        return '#';
    }
    if (colour == Green) {
        return 'G';
    }
    if (colour == Yellow) {
        return 'Y';
    }
    if (colour == Red) {
        return 'R';
    }
    return '?';
}

/// The whole canvas, one letter a pixel, rows joined by newlines.
std::string asciiPicture(const BitmapCanvas& canvas) {
    // Rows run from the top down and the last one ends in a newline too, which is why the pictures
    // written out by hand must also end in one.
    std::string text;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            text += letter(canvas.pixel(x, y));
        }
        text += '\n';
    }
    return text;
}

// Builds an expected picture in the form asciiPicture() gives, with a newline after each row
// including the last. Inside the body the name means the parameter, not this function.
std::string rows(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + '\n';
    }
    return text;
}

// Lists the pixels that are not white, row by row from the top and from left to right in each row.
// Paint that is itself white cannot be told from untouched background here, so callers must draw
// in another colour to see it.
std::vector<Point> inkedPixels(const BitmapCanvas& canvas) {
    std::vector<Point> pixels;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y) != White) {
                pixels.push_back({x, y});
            }
        }
    }
    return pixels;
}

// Puts points into the order inkedPixels() returns, by y and then by x, so that the two lists can
// be compared directly. Expected points can therefore be written in drawing order, as for a
// leftward line that starts at its largest x. It works on a copy and keeps duplicates.
std::vector<Point> sorted(std::vector<Point> points) {
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return points;
}

// Spells out points for failure messages, for example "(2,5) (3,5) "; an empty list gives an empty
// string.
std::string describe(const std::vector<Point>& points) {
    std::string text;
    for (Point point : points) {
        text += "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ") ";
    }
    return text;
}

// Fixes the tools a new canvas starts with; the other tests rely on them wherever they leave the
// pen black and one pixel wide or the brush solid.
TEST(BitmapCanvas, StartsWhiteWithTheDefaultTools) {
    BitmapCanvas canvas(7, 4);
    EXPECT_EQ(canvas.width(), 7);
    EXPECT_EQ(canvas.height(), 4);
    EXPECT_EQ(canvas.image().format(), QImage::Format_RGB32);
    EXPECT_TRUE(inkedPixels(canvas).empty());
    EXPECT_EQ(canvas.pen, (Pen{Black, 1, PenStyle::Solid}));
    EXPECT_EQ(canvas.brush, (Brush{White, true}));
    EXPECT_EQ(canvas.font, (Font{"MS Sans Serif", 8, Black}));

    canvas.fillRect({0, 0, 7, 4});
    // The red fill leaves no pixel white, so that any old content kept by resize() would show up
    // in the smaller canvas.
    canvas.brush.colour = Red;
    canvas.fillRect({0, 0, 7, 4});
    canvas.resize(5, 3);
    EXPECT_EQ(canvas.width(), 5);
    EXPECT_EQ(canvas.height(), 3);
    EXPECT_TRUE(inkedPixels(canvas).empty()) << "a resized buffer is white";
}

// The expected pixels are listed from the start of the line onwards, without the end pixel and
// without those that fall off the canvas.
struct LineCase {
    const char* name;
    Point from;
    Point to;
    std::vector<Point> pixels;
};

// The sloping cases pin down rounding as well as length: from (0,0) to (6,2) the height is x / 3
// rounded to the nearest row, so x = 1 stays in row 0, x = 2 (0.67) goes to row 1 and x = 5 (1.67)
// to row 2. The steep case is the same with the axes swapped.
TEST(BitmapCanvas, LineToLeavesOutTheEndPixelAndMovesThere) {
    const LineCase cases[] = {
        {"rightward", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {"leftward", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {"downward", {3, 2}, {3, 6}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {"upward", {3, 6}, {3, 2}, {{3, 6}, {3, 5}, {3, 4}, {3, 3}}},
        {"diagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"diagonal backward", {5, 5}, {1, 1}, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        {"anti-diagonal", {1, 5}, {5, 1}, {{1, 5}, {2, 4}, {3, 3}, {4, 2}}},
        {"shallow", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"steep", {0, 0}, {2, 6}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {"zero length", {4, 4}, {4, 4}, {}},
        {"one pixel long", {4, 4}, {5, 4}, {{4, 4}}},
        {"entering from the left", {-5, 3}, {3, 3}, {{0, 3}, {1, 3}, {2, 3}}},
        {"leaving at the bottom", {2, 9}, {2, 20}, {{2, 9}, {2, 10}, {2, 11}}},
        {"passing outside", {-3, -1}, {20, -1}, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Valid coordinates are 0 to 11, so the line from (2,9) to (2,20) shows only rows 9, 10
        // and 11.
        BitmapCanvas canvas(12, 12);
        canvas.moveTo(c.from.x, c.from.y);
        canvas.lineTo(c.to.x, c.to.y);
        const std::vector<Point> drawn = inkedPixels(canvas);
        EXPECT_EQ(drawn, sorted(c.pixels)) << "drawn: " << describe(drawn);
        // The position becomes the end as it was given, even where that is off the canvas, as
        // (20,-1) is, or where nothing was drawn.
        EXPECT_EQ(canvas.penPos(), c.to);
    }
}

// Each line omits its end pixel and the next one starts by drawing it, so the corners are filled.
// The last line stops short of (1,1), which the first one drew. The sides give 5 + 3 + 5 + 3 = 16
// pixels, exactly the outline of a box 6 wide and 4 high.
TEST(BitmapCanvas, ConsecutiveLinesJoinWithoutGapsOrOverlap) {
    BitmapCanvas canvas(10, 10);
    canvas.moveTo(1, 1);
    canvas.lineTo(6, 1);
    canvas.lineTo(6, 4);
    canvas.lineTo(1, 4);
    canvas.lineTo(1, 1);
    EXPECT_EQ(asciiPicture(canvas), rows({
                                        "..........",
                                        ".######...",
                                        ".#....#...",
                                        ".#....#...",
                                        ".######...",
                                        "..........",
                                        "..........",
                                        "..........",
                                        "..........",
                                        "..........",
                                    }));
}

// Clipping must not move any pixel: a line drawn on a small buffer shows exactly the pixels it
// shows at the same place on a larger one, for every slope and direction, dotted gaps included.
TEST(BitmapCanvas, ClippedLinesKeepTheirPixels) {
    constexpr int Size = 16;
    // The margin must keep every line wholly on the large canvas, or the reference would be
    // clipped too. The ends used here run from -29 to 41, which become 1 to 71 on a canvas 76
    // pixels wide and high. An end below -30 or above 45 would need a larger margin.
    constexpr int Margin = 30;
    const int ends[] = {-29, -17, -6, -1, 0, 3, 7, 15, 16, 22, 41};
    // The loops draw 2 × 11 × 11 × 11 × 5 = 13310 lines, each on two fresh canvases, so longer
    // lists of ends multiply the running time quickly.
    for (const PenStyle style : {PenStyle::Solid, PenStyle::Dotted}) {
        for (int x0 : ends) {
            for (int y0 : ends) {
                for (int x1 : ends) {
                    for (int y1 : {-23, -2, 5, 12, 37}) {
                        BitmapCanvas small(Size, Size);
                        BitmapCanvas large(Size + 2 * Margin, Size + 2 * Margin);
                        for (BitmapCanvas* canvas : {&small, &large}) {
                            canvas->pen.style = style;
                            // With the default white brush the painted gaps of a dotted line would
                            // look like untouched background; green makes them part of the
                            // comparison.
                            canvas->brush.colour = Green;
                        }
                        small.moveTo(x0, y0);
                        small.lineTo(x1, y1);
                        large.moveTo(x0 + Margin, y0 + Margin);
                        large.lineTo(x1 + Margin, y1 + Margin);
                        for (int y = 0; y < Size; ++y) {
                            for (int x = 0; x < Size; ++x) {
                                // An assertion that ends the test at the first difference, since
                                // one shifted line could otherwise report a great many pixels.
                                ASSERT_EQ(small.pixel(x, y), large.pixel(x + Margin, y + Margin))
                                    << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1
                                    << ") at (" << x << "," << y << ")";
                            }
                        }
                    }
                }
            }
        }
    }
}

// The pattern has a period of six pixels counted from the start of the line: the pen for 0 to 2,
// the gap for 3 to 5. The line covers columns 0 to 13, so it ends after two pixels of its third
// dash, and column 14 stays white because the end is left out.
TEST(BitmapCanvas, DottedPenDrawsThreeOnThreeOff) {
    struct Case {
        const char* name;
        bool solidBrush;
        std::string row;
    };
    const Case cases[] = {
        {"gaps painted with a solid brush", true, "###GGG###GGG##."},
        {"gaps left alone with a clear brush", false, "###...###...##."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapCanvas canvas(15, 3);
        canvas.pen.style = PenStyle::Dotted;
        canvas.brush = {Green, c.solidBrush};
        canvas.moveTo(0, 1);
        canvas.lineTo(14, 1);
        EXPECT_EQ(asciiPicture(canvas), rows({"...............", c.row, "..............."}));
    }
}

// The line itself runs through columns 2 to 6 of row 3. A pen of width 3 reaches one pixel to
// every side of each of these, which gives columns 1 to 7 and rows 2 to 4, so the ink extends past
// both ends of the line.
TEST(BitmapCanvas, WidePenPaintsASquareAtEachPixel) {
    BitmapCanvas canvas(10, 8);
    canvas.pen.width = 3;
    canvas.moveTo(2, 3);
    canvas.lineTo(7, 3);
    EXPECT_EQ(asciiPicture(canvas), rows({
                                        "..........",
                                        "..........",
                                        ".#######..",
                                        ".#######..",
                                        ".#######..",
                                        "..........",
                                        "..........",
                                        "..........",
                                    }));
}

/// A shape drawn in the box of `corners` (x1, y1, x2, y2 as given to the call).
struct ShapeCase {
    const char* name;
    // Serves only to carry the four numbers; they may be reversed or enclose nothing, and are
    // passed on unchanged.
    Rect corners;
    int penWidth;
    // Compared with the whole canvas, so it needs as many rows and columns as the canvas of the
    // test that uses it: 8 by 6 for rectangles, 8 by 8 for ellipses.
    const char* picture;
};

// Corners (1,1) and (6,5) cover columns 1 to 5 and rows 1 to 4, whichever corner comes first. A
// wider pen thickens the outline towards the middle and never beyond the box: with width 2, the
// box of 6 by 6 keeps an interior of 2 by 2. Equal left and right, or equal top and bottom, draw
// nothing, not even an outline.
TEST(BitmapCanvas, RectangleLeavesOutRightAndBottomEdges) {
    const ShapeCase cases[] = {
        {"outline and interior",
         {1, 1, 6, 5},
         1,
         "........\n"
         ".#####..\n"
         ".#GGG#..\n"
         ".#GGG#..\n"
         ".#####..\n"
         "........\n"},
        {"corners given in reverse",
         {6, 5, 1, 1},
         1,
         "........\n"
         ".#####..\n"
         ".#GGG#..\n"
         ".#GGG#..\n"
         ".#####..\n"
         "........\n"},
        {"wide pen grows inwards",
         {1, 0, 7, 6},
         2,
         ".######.\n"
         ".######.\n"
         ".##GG##.\n"
         ".##GG##.\n"
         ".######.\n"
         ".######.\n"},
        {"one pixel",
         {2, 2, 3, 3},
         1,
         "........\n"
         "........\n"
         "..#.....\n"
         "........\n"
         "........\n"
         "........\n"},
        {"empty width",
         {3, 1, 3, 5},
         1,
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"empty height",
         {1, 4, 6, 4},
         1,
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapCanvas canvas(8, 6);
        canvas.pen.width = c.penWidth;
        canvas.brush.colour = Green;
        canvas.rectangle(c.corners.left, c.corners.top, c.corners.right, c.corners.bottom);
        EXPECT_EQ(asciiPicture(canvas), c.picture);
    }
}

TEST(BitmapCanvas, ClearBrushLeavesTheInsideOfShapesAlone) {
    BitmapCanvas canvas(20, 10);
    canvas.brush.colour = Yellow;
    canvas.fillRect({0, 0, 20, 10});
    canvas.brush.solid = false;
    canvas.pen.colour = Red;
    canvas.rectangle(0, 0, 8, 8);
    canvas.ellipse(10, 0, 18, 8);
    EXPECT_EQ(canvas.pixel(0, 0), Red);
    EXPECT_EQ(canvas.pixel(4, 4), Yellow);
    // The ellipse's box covers columns 10 to 17 and rows 0 to 7, so (10,4) lies on its left side
    // at mid-height and (14,4) near its centre.
    EXPECT_EQ(canvas.pixel(10, 4), Red);
    EXPECT_EQ(canvas.pixel(14, 4), Yellow);
}

// At these sizes a single pixel changes the shape, so the pictures are spelled out. The box of 4
// by 4 loses its four corners and keeps 2 by 2 of brush; boxes of 1 and 2 pixels have no room for
// brush and are all pen.
TEST(BitmapCanvas, EllipseSmallBoxesGiveMarkerShapes) {
    const ShapeCase cases[] = {
        {"4x4 curve marker is a ring",
         {2, 2, 6, 6},
         1,
         "........\n"
         "........\n"
         "...##...\n"
         "..#GG#..\n"
         "..#GG#..\n"
         "...##...\n"
         "........\n"
         "........\n"},
        {"1x1 is one pixel",
         {3, 3, 4, 4},
         1,
         "........\n"
         "........\n"
         "........\n"
         "...#....\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"2x2 is a block",
         {3, 3, 5, 5},
         1,
         "........\n"
         "........\n"
         "........\n"
         "...##...\n"
         "...##...\n"
         "........\n"
         "........\n"
         "........\n"},
        {"corners given in reverse",
         {6, 6, 2, 2},
         1,
         "........\n"
         "........\n"
         "...##...\n"
         "..#GG#..\n"
         "..#GG#..\n"
         "...##...\n"
         "........\n"
         "........\n"},
        {"empty box",
         {2, 2, 2, 6},
         1,
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapCanvas canvas(8, 8);
        canvas.pen.width = c.penWidth;
        canvas.brush.colour = Green;
        canvas.ellipse(c.corners.left, c.corners.top, c.corners.right, c.corners.bottom);
        EXPECT_EQ(asciiPicture(canvas), c.picture);
    }
}

// Every ellipse stays in its box and touches its four sides, is symmetric, and is closed: the
// brush inside never meets the outside.
TEST(BitmapCanvas, EllipseIsClosedSymmetricAndInscribed) {
    struct Case {
        int width;
        int height;
        int penWidth;
    };
    // Even and odd sizes, boxes one or two pixels thin, and thick pens each centre and round
    // differently, so a change to the curve should be tried against all of these kinds.
    const Case cases[] = {{3, 3, 1},   {5, 5, 1},   {10, 10, 1}, {11, 7, 1},  {16, 5, 1},
                          {3, 12, 1},  {1, 6, 1},   {6, 1, 1},   {2, 9, 1},   {9, 2, 1},
                          {40, 25, 1}, {25, 40, 1}, {61, 61, 1}, {20, 14, 3}, {9, 9, 5}};
    // The white border makes paint outside the box visible, and it keeps the look at a pixel's
    // four neighbours further down on the canvas.
    constexpr int Offset = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " pen " +
                     std::to_string(c.penWidth));
        BitmapCanvas canvas(c.width + 2 * Offset, c.height + 2 * Offset);
        canvas.pen.width = c.penWidth;
        canvas.brush.colour = Green;
        canvas.ellipse(Offset, Offset, Offset + c.width, Offset + c.height);
        const std::string picture = asciiPicture(canvas);
        auto at = [&](int x, int y) { return canvas.pixel(x, y); };
        bool touchesLeft = false;
        bool touchesTop = false;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const bool inBox =
                    x >= Offset && x < Offset + c.width && y >= Offset && y < Offset + c.height;
                if (!inBox) {
                    ASSERT_EQ(at(x, y), White) << "outside the box at " << x << "," << y << "\n"
                                               << picture;
                    continue;
                }
                // Reflects a column within the box: for width 11 this is 14 - x, which pairs
                // column 2, the first, with column 12, the last.
                const int mirrorX = 2 * Offset + c.width - 1 - x;
                const int mirrorY = 2 * Offset + c.height - 1 - y;
                ASSERT_EQ(at(x, y), at(mirrorX, y)) << picture;
                ASSERT_EQ(at(x, y), at(x, mirrorY)) << picture;
                // Only the four direct neighbours count. Diagonal ones may be white, because the
                // outline may step from pixel to pixel corner to corner, as it does in the 4 by 4
                // ring.
                if (at(x, y) == Green) {
                    for (auto [nx, ny] :
                         {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                        ASSERT_NE(at(nx, ny), White) << "brush leaks at " << x << "," << y << "\n"
                                                     << picture;
                    }
                }
                // Only the left and top sides are recorded; the mirror checks above carry the
                // result over to the right and bottom ones.
                touchesLeft |= x == Offset && at(x, y) == Black;
                touchesTop |= y == Offset && at(x, y) == Black;
            }
        }
        EXPECT_TRUE(touchesLeft) << picture;
        EXPECT_TRUE(touchesTop) << picture;
        // A brush pixel at the centre is expected only if the pen leaves at least one pixel
        // between its two sides. A box of 20 by 14 with pen 3 needs 7 and is checked; one of 9 by
        // 9 with pen 5 would need 11 and is skipped.
        if (c.width >= 2 * c.penWidth + 1 && c.height >= 2 * c.penWidth + 1) {
            EXPECT_EQ(at(Offset + c.width / 2, Offset + c.height / 2), Green) << picture;
        }
    }
}

TEST(BitmapCanvas, FillRectCoversLeftToRightExclusive) {
    BitmapCanvas canvas(8, 9);
    canvas.brush.colour = Red;
    canvas.fillRect({2, 3, 5, 7});
    // Left is greater than right here, and nothing is painted: unlike rectangle(), fillRect() does
    // not swap reversed edges.
    canvas.fillRect({6, 6, 4, 8});
    EXPECT_EQ(asciiPicture(canvas), rows({
                                        "........",
                                        "........",
                                        "........",
                                        "..RRR...",
                                        "..RRR...",
                                        "..RRR...",
                                        "..RRR...",
                                        "........",
                                        "........",
                                    }));
}

/// Counts the pixels of each kind inside and outside a box.
struct Census {
    // A pixel inside the box adds to exactly one of the first three counts, so together they give
    // the part of the box that lies on the canvas.
    int inkInside = 0;
    int brushInside = 0;
    int otherInside = 0;
    int changedOutside = 0;
};

// The box excludes its right and bottom edges. Ink is tested before paper, so if both were the
// same colour everything would count as ink. Outside the box anything but white counts as changed,
// which presumes a canvas that was white before the drawing.
Census count(const BitmapCanvas& canvas, const Rect& box, Colour ink, Colour paper) {
    Census census;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Colour colour = canvas.pixel(x, y);
            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (!inside) {
                census.changedOutside += colour != White;
            } else if (colour == ink) {
                ++census.inkInside;
            } else if (colour == paper) {
                ++census.brushInside;
            } else {
                ++census.otherInside;
            }
        }
    }
    return census;
}

TEST(BitmapCanvas, TextOutFillsItsBoxAndEndsAtItsRight) {
    struct Case {
        const char* name;
        bool solidBrush;
    };
    for (const Case& c : {Case{"solid brush", true}, Case{"clear brush", false}}) {
        SCOPED_TRACE(c.name);
        BitmapCanvas canvas(80, 30);
        canvas.font = {"Arial", 10, Red};
        canvas.brush = {Yellow, c.solidBrush};
        // Measured after the font is set, because the box that textOut() paints is expected to
        // have exactly this size.
        const int width = canvas.textWidth("Hg");
        const int height = canvas.textHeight("Hg");
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        canvas.textOut(5, 7, "Hg");
        EXPECT_EQ(canvas.penPos(), (Point{5 + width, 7}));
        // With a clear brush the background between the letters must remain the canvas's white.
        const Colour paper = c.solidBrush ? Yellow : White;
        const Census census = count(canvas, {5, 7, 5 + width, 7 + height}, Red, paper);
        // A loose lower bound, enough to show that letters were drawn; their exact shapes depend
        // on the fonts installed.
        EXPECT_GT(census.inkInside, 10) << asciiPicture(canvas);
        // The sum reaches width times height only if no third colour occurs and the whole box lies
        // on the canvas, so a larger font or a longer text needs a larger canvas.
        EXPECT_EQ(census.brushInside + census.inkInside, width * height)
            << "only brush and font colour, no antialiasing\n"
            << asciiPicture(canvas);
        EXPECT_EQ(census.changedOutside, 0) << asciiPicture(canvas);
    }
}

// At a scale of 2 every logical pixel is a square of four: lines are two pixels thick, boxes
// twice as large, and positions and text widths stay logical.
TEST(BitmapCanvas, AtScaleTwoEachLogicalPixelIsTwoByTwo) {
    // The size given here, and the coordinates of pixel(), count real pixels even after
    // setScale(); only drawing coordinates are scaled. The line over logical columns 1 to 3 of row
    // 1 thus fills real columns 2 to 7 of rows 2 and 3.
    BitmapCanvas canvas(12, 16);
    canvas.setScale(2);
    canvas.moveTo(1, 1);
    canvas.lineTo(4, 1);
    EXPECT_EQ(canvas.penPos(), (Point{4, 1}));
    canvas.brush = {Green, true};
    canvas.rectangle(1, 3, 4, 7);
    EXPECT_EQ(asciiPicture(canvas), rows({
                                        "............",
                                        "............",
                                        "..######....",
                                        "..######....",
                                        "............",
                                        "............",
                                        "..######....",
                                        "..######....",
                                        "..##GG##....",
                                        "..##GG##....",
                                        "..##GG##....",
                                        "..##GG##....",
                                        "..######....",
                                        "..######....",
                                        "............",
                                        "............",
                                    }));

    BitmapCanvas text(200, 60);
    text.font = {"Arial", 10, Black};
    // Taken before the scale is set, to have a value to compare the scaled canvas with.
    const int logicalWidth = text.textWidth("Hg");
    text.setScale(2);
    EXPECT_EQ(text.textWidth("Hg"), logicalWidth) << "widths stay logical";
    text.brush = {Yellow, true};
    text.textOut(5, 3, "Hg");
    EXPECT_EQ(text.penPos(), (Point{5 + logicalWidth, 3}));
    EXPECT_EQ(text.pixel(10, 6), Yellow) << "the text box starts at twice its corner";
    EXPECT_EQ(text.pixel(9, 6), White);
    // The box ends at twice its logical right edge, with that column left out, so the last yellow
    // pixel is one to the left of it.
    EXPECT_EQ(text.pixel(2 * (5 + logicalWidth) - 1, 6), Yellow);
    EXPECT_EQ(text.pixel(2 * (5 + logicalWidth), 6), White);
}

TEST(BitmapCanvas, TextRectFillsAndClipsToItsRectangle) {
    BitmapCanvas canvas(80, 30);
    canvas.font = {"Arial", 10, Black};
    canvas.brush.colour = Yellow;
    const Rect cell{10, 4, 30, 20};
    // The text starts at x = 3, seven pixels left of the cell, so its beginning has to be cut off
    // at the cell's edge.
    canvas.textRect(cell, 3, 4, "WWWWWWWW");
    const Census census = count(canvas, cell, Black, Yellow);
    EXPECT_GT(census.inkInside, 10) << asciiPicture(canvas);
    EXPECT_EQ(census.otherInside, 0) << asciiPicture(canvas);
    EXPECT_EQ(census.changedOutside, 0) << asciiPicture(canvas);
    EXPECT_EQ(canvas.penPos(), (Point{0, 0})) << "text in a rectangle leaves the position";
}

// Distances between these coordinates reach 2^32 - 1, more than an int holds, and walking such a
// line pixel by pixel would take billions of steps. The visible part must still be exact.
TEST(BitmapCanvas, FarAwayCoordinatesAreClipped) {
    BitmapCanvas canvas(20, 12);
    canvas.moveTo(-2000000000, 5);
    canvas.lineTo(2000000000, 5);
    canvas.moveTo(INT_MIN, INT_MIN);
    canvas.lineTo(INT_MAX, INT_MAX);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(canvas.pixel(x, 5), Black) << x;
        // Row 4 has a single black pixel, where the diagonal crosses it; row 5 is black throughout
        // from the horizontal line.
        EXPECT_EQ(canvas.pixel(x, 4), x == 4 ? Black : White) << x;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(canvas.pixel(i, i), Black) << i;
    }
    EXPECT_EQ(canvas.penPos(), (Point{INT_MAX, INT_MAX}));

    // These lines have no expectation of their own: they exercise wide and dotted pens at the
    // extremes, where adding half the pen's width to a coordinate can leave the int range.
    canvas.pen.width = 5;
    canvas.pen.style = PenStyle::Dotted;
    canvas.moveTo(INT_MAX, INT_MIN);
    canvas.lineTo(INT_MIN, INT_MAX);
    canvas.pen.width = INT_MAX;
    canvas.lineTo(INT_MAX, 3);
    canvas.lineTo(INT_MIN, INT_MIN);

    // The huge pen has to go first, because an outline that grows inwards would leave no green at
    // the centre.
    canvas.pen = Pen{};
    canvas.brush.colour = Green;
    canvas.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(canvas.pixel(10, 6), Green);
    // A new brush colour tells the ellipse's fill from the green that the rectangle left.
    canvas.brush.colour = Yellow;
    canvas.ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(canvas.pixel(10, 6), Yellow);
    canvas.ellipse(INT_MIN, 0, INT_MAX, 12);
    // The box is centred near column 0 and is immensely wide, so across this canvas its top edge
    // is practically flat and lies in row 0.
    EXPECT_EQ(canvas.pixel(10, 0), Black);
    EXPECT_EQ(canvas.pixel(10, 6), Yellow);
    canvas.ellipse(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX);
    canvas.pen.width = INT_MAX;
    canvas.rectangle(INT_MIN, 0, 5, 5);
    canvas.ellipse(-3, -3, 30, 30);
    canvas.fillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    canvas.textOut(INT_MAX - 3, INT_MIN, "far away");
    // Adding the text's width to INT_MAX - 3 would overflow; the position stops at INT_MAX
    // instead.
    EXPECT_EQ(canvas.penPos(), (Point{INT_MAX, INT_MIN}));
    // Nothing is compared after the last two calls; they only have to return.
    canvas.textOut(INT_MIN, 3, "far away");
    canvas.textRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX, "far away");
}

} // namespace
} // namespace toolkit
