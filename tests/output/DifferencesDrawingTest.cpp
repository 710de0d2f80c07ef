/*
 * Draws the difference curves onto a RecordingCanvas and reads back the recorded calls with their
 * coordinates, pens, brushes and fonts. Most tests draw a hand-made grid whose rows can be worked
 * out on paper; the last runs computeDifferenceGrid on awkward windows first. The order of calls
 * matters throughout: the legend comes first, then the axis with its ticks, the f' curve, the f''
 * curve and finally the zero line. Font and pen settings stay on the canvas between drawings,
 * which the legend test uses.
 */
#include "output/DifferencesDrawing.h"

#include "DifferencesFixture.h"
#include "plot/Palette.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vortela {
namespace {

using toolkit::RecordingCanvas;
using Op = RecordingCanvas::Op;

// The window's image and width.
constexpr int ImageWidth = 1009;
// The plot spans columns 20 to 1008 and rows 10 to 169, that is 988 columns and 159 rows. The last
// row equals the height.
constexpr int ImageHeight = 169;
// Only the legend's place is seen to depend on this: 1024 puts it at 412 and 1023 at 411.
constexpr int FormWidth = 1024;

/// A grid on 4000..13990 eV (10 eV apart) with DeltaF1 rising from −1 to 2 and DeltaF2 at 1.5:
/// 53 rows per electron, so −1 is row 169, 0 row 116 and 2 row 10.
DifferenceGrid handMadeGrid() {
    DifferenceGrid grid;
    grid.Energy = uniformGridEnergies(4000, 13990);
    for (std::size_t g = 0; g < grid.Energy.size(); ++g) {
        // The index g runs from 0 to 999, so the first value is exactly -1 and the last exactly 2.
        grid.DeltaF1[g] = -1.0 + 3.0 * static_cast<Real>(g) / 999;
        grid.DeltaF2[g] = 1.5;
    }
    // The extremes are set by hand because no search runs here, and they fix the vertical scale:
    // 159 rows over a span of 3 give 53 rows per unit.
    grid.DeltaMin = -1;
    grid.DeltaMax = 2;
    return grid;
}

// The slots get symbols but no points: the curves come from the grid passed alongside, and the
// state supplies the window and the legend's names.
std::unique_ptr<ProgramState> feCuState() {
    auto state = testing::makeState(4000, 13990);
    state->Curves.slot(1).Symbol = "Fe";
    state->Curves.slot(2).Symbol = "Cu";
    return state;
}

TEST(DifferencesDrawingTest, LegendNamesSlotTwoFirstInTheCanvasFontItFinds) {
    EXPECT_EQ(differencesLegend("Fe", "Cu"), "Green: f'(Cu)- f'(Fe)  Maroon: f\"  (Cu)- f\"(Fe)");

    auto state = feCuState();
    RecordingCanvas canvas;
    // An unusual font, so the check can tell that the legend is written with whatever the canvas
    // holds and not with a font the drawing sets first.
    canvas.font = toolkit::Font{"Arial", 12, {1, 2, 3}};
    drawDifferences(canvas, ImageWidth, ImageHeight, FormWidth, *state, handMadeGrid());
    ASSERT_FALSE(canvas.calls().empty());
    const RecordingCanvas::Call& legend = canvas.calls().front();
    EXPECT_EQ(legend.op, Op::TextOut);
    EXPECT_EQ(legend.text, "Green: f'(Cu)- f'(Fe)  Maroon: f\"  (Cu)- f\"(Fe)");
    EXPECT_EQ(legend.x1, 412);
    EXPECT_EQ(legend.y1, 10);
    EXPECT_EQ(legend.font, (toolkit::Font{"Arial", 12, {1, 2, 3}}));

    // Drawn again, the legend takes what the last drawing left: size 8 in maroon.
    canvas.clear();
    drawDifferences(canvas, ImageWidth, ImageHeight, 1023, *state, handMadeGrid());
    const RecordingCanvas::Call& again = canvas.calls().front();
    EXPECT_EQ(again.x1, 411);
    EXPECT_EQ(again.font.size, 8);
    EXPECT_EQ(again.font.colour, palette::DifferenceF2Maroon);
}

TEST(DifferencesDrawingTest, ClearPaintsTheWholeImageWhite) {
    RecordingCanvas canvas;
    // Pen and brush start with wrong values: the clear must replace the brush with solid white but
    // leave the pen alone.
    canvas.pen.colour = palette::DifferenceF1Green;
    canvas.brush = toolkit::Brush{palette::Black, false};
    clearDifferencesImage(canvas, ImageWidth, ImageHeight);
    ASSERT_EQ(canvas.calls().size(), 1u);
    const RecordingCanvas::Call& clear = canvas.calls().front();
    EXPECT_EQ(clear.op, Op::Rectangle);
    EXPECT_EQ((std::vector<int>{clear.x1, clear.y1, clear.x2, clear.y2}),
              (std::vector<int>{0, 0, ImageWidth, ImageHeight}));
    EXPECT_EQ(clear.brush, (toolkit::Brush{palette::White, true}));
    EXPECT_EQ(clear.pen.colour, palette::DifferenceF1Green); // the outline keeps the pen
}

TEST(DifferencesDrawingTest, BlackAxisThenGreenAndMaroonPolylinesThenGreenZeroLine) {
    auto state = feCuState();
    const DifferenceGrid grid = handMadeGrid();
    RecordingCanvas canvas;
    drawDifferences(canvas, ImageWidth, ImageHeight, FormWidth, *state, grid);
    const std::vector<RecordingCanvas::Call>& calls = canvas.calls();

    // n = 3: step 1, ticks 1 and 2 upwards and −1 downwards, labels at (2, Y − 7).
    EXPECT_EQ(canvas.texts(),
              (std::vector<std::string>{differencesLegend("Fe", "Cu"), "  1", "  2", " -1"}));
    // Entry 0 is the legend, so entry 1 is the label "  1". Its tick is at row 116 - 53 = 63, and
    // the text starts 7 rows higher, at 56.
    const std::vector<RecordingCanvas::Call> labels = canvas.callsOf(Op::TextOut);
    EXPECT_EQ(labels[1].x1, 2);
    EXPECT_EQ(labels[1].y1, 116 - 53 - 7);
    EXPECT_EQ(labels[1].font.size, 8);
    EXPECT_EQ(labels[1].font.colour, palette::Black);

    // The axis line at the window's left, bottom to top, in black.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1].op, Op::MoveTo);
    // A recorded line carries its start in x1, y1 and its end in x2, y2.
    EXPECT_EQ((toolkit::Point{calls[2].x1, calls[2].y1}), (toolkit::Point{20, 169}));
    EXPECT_EQ((toolkit::Point{calls[2].x2, calls[2].y2}), (toolkit::Point{20, 10}));
    EXPECT_EQ(calls[2].pen.colour, palette::Black);

    // Then two polylines of one move and 1000 lines each, and the zero line.
    const std::size_t curves = 2 * (1 + DifferenceGridSize) + 2;
    // The curves and the zero line are the last 2 × 1001 + 2 = 2004 calls. They are located from
    // the end, so the number of axis and tick calls before them does not matter here.
    ASSERT_GE(calls.size(), curves);
    const std::size_t green = calls.size() - curves;
    const std::size_t maroon = green + 1 + DifferenceGridSize;
    const std::size_t zero = maroon + 1 + DifferenceGridSize;
    struct Polyline {
        std::string name;
        std::size_t first;
        toolkit::Colour colour;
        toolkit::Point start;
        toolkit::Point end;
    };
    // For f'' at 1.5 the height above the minimum is 2.5 × 53 = 132.5 rows, which rounds to 133
    // and gives row 169 - 133 = 36.
    const std::vector<Polyline> polylines = {
        {"f' in green", green, palette::DifferenceF1Green, {20, 169}, {1008, 10}},
        {"f'' in maroon", maroon, palette::DifferenceF2Maroon, {20, 36}, {1008, 36}},
    };
    for (const Polyline& line : polylines) {
        SCOPED_TRACE(line.name);
        EXPECT_EQ(calls[line.first].op, Op::MoveTo);
        EXPECT_EQ((toolkit::Point{calls[line.first].x1, calls[line.first].y1}), line.start);
        for (std::size_t k = 1; k <= DifferenceGridSize; ++k) {
            const RecordingCanvas::Call& call = calls[line.first + k];
            ASSERT_EQ(call.op, Op::LineTo) << k;
            ASSERT_EQ(call.pen, (toolkit::Pen{line.colour, 1, toolkit::PenStyle::Solid})) << k;
            ASSERT_EQ(call.font.colour, line.colour) << k;
        }
        const RecordingCanvas::Call& first = calls[line.first + 1];
        // Line k ends at grid point k, so the first one goes to where the move already stands and
        // has no length. That is why 1000 points take 1000 lines and not 999.
        EXPECT_EQ((toolkit::Point{first.x2, first.y2}), line.start); // the line to point 1
        const RecordingCanvas::Call& last = calls[line.first + DifferenceGridSize];
        EXPECT_EQ((toolkit::Point{last.x2, last.y2}), line.end);
    }
    // Grid point 500 of DeltaF1 lies at 8990 eV and −1 + 3 × 499 / 999.
    const RecordingCanvas::Call& middle = calls[green + 500];
    // The column is 20 + 494 = 514, from 493.5 rounded up, and the row is 169 - 79 = 90.
    EXPECT_EQ(middle.x2, 20 + static_cast<int>(std::lround(4990.0 * 988 / 9990)));
    EXPECT_EQ(middle.y2, 169 - static_cast<int>(std::lround(3.0 * 499 / 999 * 53)));

    EXPECT_EQ(calls[zero].op, Op::MoveTo);
    EXPECT_EQ((toolkit::Point{calls[zero].x1, calls[zero].y1}), (toolkit::Point{20, 116}));
    EXPECT_EQ(calls[zero + 1].op, Op::LineTo);
    EXPECT_EQ((toolkit::Point{calls[zero + 1].x2, calls[zero + 1].y2}),
              (toolkit::Point{1008, 116}));
    EXPECT_EQ(calls[zero + 1].pen.colour, palette::DifferenceF1Green);
}

// Differences that are never above 0 put the zero line on the top row, the legend's: it is
// drawn on either side of the legend, never through it.
TEST(DifferencesDrawingTest, TheZeroLinePassesTheLegendBy) {
    auto state = feCuState();
    DifferenceGrid grid = handMadeGrid();
    for (std::size_t g = 0; g < grid.Energy.size(); ++g) {
        // Both curves stay below 0. With a span of 2 a unit takes 79.5 rows, so even the highest
        // value, -0.5, lies well below row 10.
        grid.DeltaF1[g] = -1.0 - static_cast<Real>(g) / 999;
        grid.DeltaF2[g] = -0.5;
    }
    grid.DeltaMin = -2;
    grid.DeltaMax = 0;
    RecordingCanvas canvas;
    drawDifferences(canvas, ImageWidth, ImageHeight, FormWidth, *state, grid);
    const RecordingCanvas::Call legend = canvas.calls().front();
    ASSERT_EQ(legend.op, Op::TextOut);
    std::vector<RecordingCanvas::Call> zeroLine;
    for (const RecordingCanvas::Call& call : canvas.callsOf(Op::LineTo)) {
        // Green marks f' and the zero line, but f' never comes up to row 10, so this picks out the
        // pieces of the zero line alone.
        if (call.y1 == 10 && call.y2 == 10 && call.pen.colour == palette::DifferenceF1Green) {
            zeroLine.push_back(call);
        }
    }
    ASSERT_EQ(zeroLine.size(), 2u) << "one piece on each side";
    EXPECT_EQ(zeroLine[0].x1, 20);
    EXPECT_EQ(zeroLine[0].x2, legend.x1) << "its end pixel, left out, is the legend's first";
    EXPECT_EQ(zeroLine[1].x1, legend.x2);
    EXPECT_EQ(zeroLine[1].x2, 1008);
}

TEST(DifferencesDrawingTest, DegenerateWindowsDrawInsideTheImage) {
    struct Case {
        std::string name;
        std::unique_ptr<ProgramState> state;
    };
    std::vector<Case> cases;
    {
        // The horizontal scale would divide by a window width of 0.
        auto zeroWidth = testing::makeState(8000, 8000);
        testing::setSlot(*zeroWidth, 1, "Fe", {{7000, -1, 1}, {8000, -2, 2}, {9000, -3, 3}},
                         {8000});
        testing::setSlot(*zeroWidth, 2, "Cu", {{8000, -4, 4}});
        cases.push_back({"zero-width energy window", std::move(zeroWidth)});
    }
    {
        // Here the vertical scale would divide by a span of 0, as every difference is 0.
        auto equal = testing::makeState(4000, 5000);
        testing::setSlot(*equal, 1, "Fe", {{4000, -2, 3}, {5000, -1, 4}});
        testing::setSlot(*equal, 2, "Cu", {{4000, -2, 3}, {5000, -1, 4}});
        cases.push_back({"identical curves: DeltaMax = DeltaMin = 0", std::move(equal)});
    }
    {
        // Both tables start above the window, so both curves are 0 on the whole grid and the span
        // is 0 again, this time without any data to draw.
        auto outside = testing::makeState(4000, 5000);
        testing::setSlot(*outside, 1, "Fe", {{6000, -2, 3}, {7000, -1, 4}});
        testing::setSlot(*outside, 2, "Cu", {{6000, -3, 3}, {7000, -1, 2}});
        cases.push_back({"no point in the window", std::move(outside)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DifferenceGrid grid = computeDifferenceGrid(*c.state);
        RecordingCanvas canvas;
        clearDifferencesImage(canvas, ImageWidth, ImageHeight);
        drawDifferences(canvas, ImageWidth, ImageHeight, FormWidth, *c.state, grid);
        std::vector<RecordingCanvas::Call> lines = canvas.callsOf(Op::LineTo);
        // Two curves of 1000 lines and at least one for the zero line; degenerate input must not
        // shorten the drawing.
        ASSERT_GE(lines.size(), 2u * DifferenceGridSize + 1);
        for (const RecordingCanvas::Call& line : lines) {
            // The limits are those of the plot area and not of the image: columns 20 to 1008 and
            // rows 10 to 169. They apply to the ends of all lines, ticks and axis included.
            ASSERT_GE(line.x2, 20);
            ASSERT_LE(line.x2, ImageWidth - 1);
            ASSERT_GE(line.y2, 10);
            ASSERT_LE(line.y2, ImageHeight);
        }
    }
}

} // namespace
} // namespace vortela
