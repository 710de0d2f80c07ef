/*
 * Checks that a drawing recorded as SVG looks like the same drawing on a bitmap, and that the
 * document stays compact. One set of drawing calls runs on both canvases through the Canvas
 * interface, and the rasterised SVG is compared with the bitmap's pixels. A second test reads the
 * document's text for shared groups, shared marker shapes, dropped repeats and escaped characters.
 */
#include "toolkit/canvas/SvgCanvas.h"
#include "toolkit/canvas/BitmapCanvas.h"

#include "tests/support/RasterComparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace toolkit {
namespace {

constexpr Colour Blue{0, 0, 255};
constexpr Colour Red{255, 0, 0};
constexpr Colour White{255, 255, 255};

// Counts matches that overlap as well, since the search goes on one character after the last
// match.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A curve as the main diagram draws one: a line to each point, then a white circle on it.
void drawMarkedCurve(Canvas& canvas, const std::vector<Point>& points) {
    // Needs at least one point. The loop starts with that same point, so its first line has no
    // length and the first point gets its marker like the others.
    canvas.moveTo(points.front().x, points.front().y);
    for (const Point& p : points) {
        canvas.lineTo(p.x, p.y);
        // The marker's box is 4 × 4 with its corner 2 up and left of the point: for (20, 20) it
        // starts at (18, 18).
        canvas.ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    }
}

TEST(SvgCanvas, EachCallRasterisesToTheBitmapsPixels) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Case> cases = {
        {"line rightwards, end pixel left out",
         [](Canvas& c) {
             c.moveTo(3, 5);
             c.lineTo(30, 5);
         }},
        {"line leftwards",
         [](Canvas& c) {
             c.moveTo(30, 8);
             c.lineTo(3, 8);
         }},
        {"line downwards",
         [](Canvas& c) {
             c.moveTo(20, 2);
             c.lineTo(20, 27);
         }},
        {"steep line",
         [](Canvas& c) {
             c.moveTo(2, 2);
             c.lineTo(12, 27);
         }},
        {"shallow line upwards",
         [](Canvas& c) {
             c.moveTo(2, 25);
             c.lineTo(37, 14);
         }},
        {"wide pen",
         [](Canvas& c) {
             c.pen.width = 3;
             c.moveTo(4, 10);
             c.lineTo(34, 10);
         }},
        {"dotted pen with its gaps painted",
         [](Canvas& c) {
             c.pen.style = PenStyle::Dotted;
             // With a solid brush the gaps between the dots are painted blue rather than left as
             // they were.
             c.brush = Brush{Blue, true};
             c.moveTo(1, 12);
             c.lineTo(38, 12);
         }},
        {"curve with markers",
         [](Canvas& c) {
             c.pen.colour = Red;
             // The repeated (16, 10) gives a line without length and two markers on one spot.
             drawMarkedCurve(c, {{4, 20}, {9, 18}, {10, 17}, {16, 10}, {16, 10}, {26, 12}});
         }},
        {"rectangle, wide pen, filled",
         [](Canvas& c) {
             c.pen.width = 2;
             c.brush = Brush{Blue, true};
             c.rectangle(5, 4, 30, 25);
         }},
        {"dotted rectangle, clear brush",
         [](Canvas& c) {
             c.pen.style = PenStyle::Dotted;
             c.brush.solid = false;
             c.rectangle(3, 3, 36, 26);
         }},
        {"large ellipse",
         [](Canvas& c) {
             c.brush = Brush{Blue, true};
             c.ellipse(4, 3, 35, 27);
         }},
        {"text on a filled box",
         [](Canvas& c) {
             c.font = Font{"arial", 9, Red};
             c.brush = Brush{Blue, true};
             c.textOut(2, 6, "Fe K");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapCanvas bitmap(40, 30);
        // The bitmap gets a white ground, then its brush goes back to the default so that the case
        // starts with the same settings on both canvases.
        bitmap.brush = Brush{White, true};
        bitmap.fillRect({0, 0, 40, 30});
        bitmap.brush = Brush{};
        c.draw(bitmap);
        SvgCanvas svg(40, 30);
        c.draw(svg);
        // std::as_const picks the image() that only reads the bitmap.
        const auto difference = vortela::test::compareRasters(
            std::as_const(bitmap).image(), vortela::test::rasteriseSvg(svg.document("case")));
        // Without ink on either side the two checks below would pass for a case that drew nothing.
        EXPECT_GT(difference.inked, 0);
        EXPECT_EQ(difference.unexplained, 0);
        // The division is in whole numbers: 80 inked pixels allow 10 moved ones, and fewer than 8
        // allow none.
        EXPECT_LE(difference.moved, difference.inked / 8);
    }
}

TEST(SvgCanvas, PenRunsShareAGroupAndCoveredRepeatsAreLeftOut) {
    SvgCanvas svg(60, 40);
    svg.pen.colour = Blue;
    // The walk comes back to (20, 20) after another point; the earlier marker there lies
    // under the later one and goes, the last one stays on top of the line through it.
    drawMarkedCurve(svg, {{10, 10}, {20, 20}, {20, 20}, {30, 25}, {20, 20}});
    svg.pen.colour = Red;
    // This marker also lies on (20, 20), but in another pen run, so the blue one beneath it is
    // kept.
    drawMarkedCurve(svg, {{10, 30}, {20, 20}});
    svg.font = Font{"arial", 8, Blue};
    svg.brush.solid = false;
    svg.textOut(1, 1, "a < b & \"c\"");
    const std::string document = svg.document("Elements :Fe & Cu");

    // Blue draws five markers, three of them at (20, 20). The two earlier ones there go, which
    // leaves 3; red keeps both of its own.
    EXPECT_EQ(occurrences(document, "<use "), 3 + 2);
    EXPECT_EQ(occurrences(document, "<ellipse "), 1) << "one shape for every 4 × 4 marker";
    EXPECT_EQ(occurrences(document, "<g fill=\"none\" stroke=\"#0000ff\">"), 1);
    EXPECT_EQ(occurrences(document, "<g fill=\"none\" stroke=\"#ff0000\">"), 1);
    // The last marker at (20, 20) in blue follows the line that comes back to it.
    const auto blueEnd = document.find("</g>");
    EXPECT_EQ(document.rfind("<use xlink:href=\"#e0\" x=\"18\" y=\"18\"/>", blueEnd),
              document.rfind("<use ", blueEnd));
    EXPECT_NE(document.find("<title>Elements :Fe &amp; Cu</title>"), std::string::npos);
    // The text must be escaped like the title, quotes included, or the document would not parse as
    // drawn.
    EXPECT_NE(document.find(">a &lt; b &amp; &quot;c&quot;</text>"), std::string::npos);
    EXPECT_EQ(vortela::test::rasteriseSvg(document).size(), QSize(60, 40));
}

} // namespace
} // namespace toolkit
