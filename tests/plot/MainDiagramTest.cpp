/*
 * Tests drawMainDiagram by recording instead of painting: the canvas keeps a list of calls, and
 * the tests check their order, pens, texts and coordinates. The fixture holds the program state as
 * input, the diagram state that drawing fills in, and the canvas. A test adjusts the state, calls
 * draw() and looks up calls by kind or by pen colour, which tells the two slots apart. The rules
 * for breaks and markers, walkCurve and markedPoints, are also tested directly, without drawing.
 */
#include "plot/MainDiagram.h"

#include "PlotTestSupport.h"
#include "plot/Palette.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vortela {
namespace {

using test::Call;
using test::callsWithPen;
using test::hasLine;
using test::Op;

// The plot runs from column 20 to Width - 1 = 1007, which is 987 columns for the 987 eV of the
// fixture's window. Another width would end the one pixel per eV that the literal columns in the
// tests rely on.
constexpr int Width = 1008;
constexpr int Height = 423;

using Edges = std::array<Real, EdgeCount>;

class MainDiagramTest : public ::testing::Test {
protected:
    MainDiagramTest() {
        // One pixel per eV: energy E lies on column E - 3980.
        state.Plot.EnergyMin = 4000;
        state.Plot.EnergyMax = 4987;
        state.Plot.F1Min = -10;
        state.Plot.F1Max = 9;
        state.Plot.F2Min = 0.5;
        state.Plot.F2Max = 10;
        state.DataSetItem = 1;
        state.selection.SelectionCount = 1;
        test::fillSlot(state.Curves.slot(1), "Fe",
                       {{4100, 1, 2}, {4200, -2, 3}, {4300, -6, 8}, {4400, -3, 6}, {4500, 0, 5}});
        test::fillSlot(state.Curves.slot(2), "Ni", {{4150, 2, 1}, {4350, 1, 2}});
    }

    void draw() { drawMainDiagram(canvas, Width, Height, state, diagram); }

    // Gives meaningful pixels only after draw(), which sets the mapping; a test that changes the
    // window has to draw again before it asks for positions.
    toolkit::Point f1Pixel(Real energy, Real f1) const {
        return diagram.Mapping.worldToPixelF1(energy, f1);
    }
    toolkit::Point f2Pixel(Real energy, Real f2) const {
        return diagram.Mapping.worldToPixelF2(energy, f2);
    }

    /// The solid lines drawn after the last dotted call: the f' minimum redraw.
    std::vector<Call> linesAfterEdgeMarkers() const {
        const std::vector<Call>& calls = canvas.calls();
        const auto lastDotted = std::find_if(calls.rbegin(), calls.rend(), [](const Call& call) {
            return call.pen.style == toolkit::PenStyle::Dotted;
        });
        std::vector<Call> lines;
        // base() of a reverse iterator points one past the element found, so copying starts at the
        // call after the last dotted one. With no dotted call it is the beginning, and every line
        // would be returned.
        for (auto it = lastDotted.base(); it != calls.end(); ++it) {
            if (it->op == Op::LineTo) {
                lines.push_back(*it);
            }
        }
        return lines;
    }

    ProgramState state;
    DiagramState diagram;
    toolkit::RecordingCanvas canvas;
};

// Writes an expected walk as pairs of a point index, counted from 0, and a letter: S starts a new
// run, and any other letter draws a line from the point before.
std::vector<CurveStep> steps(std::initializer_list<std::pair<int, char>> steps) {
    std::vector<CurveStep> result;
    for (const auto& [index, action] : steps) {
        result.push_back({index, action == 'S' ? CurveAction::StartPolyline : CurveAction::LineTo});
    }
    return result;
}

TEST_F(MainDiagramTest, CurveWalkBreaksRunsAtEdges) {
    // An edge strictly between two points keeps the segment across it and drops the next one: with
    // 4250 between points 1 and 2, the line from 1 to 2 is drawn and point 3 starts a new run. An
    // edge before the first point in the window breaks nothing, as with 4220 and a window from
    // 4250. Zero entries have no effect either, and an edge counts in the last place of the array
    // as in the first.
    const struct {
        const char* name;
        Real energyMin, energyMax;
        Edges edges;
        std::vector<CurveStep> steps;
    } cases[] = {
        {"no edge", 4000, 4987, {}, steps({{0, 'S'}, {1, 'L'}, {2, 'L'}, {3, 'L'}, {4, 'L'}})},
        {"edge between two points: crossing drawn, next segment missing",
         4000,
         4987,
         {4250, 0, 0, 0, 0, 0},
         steps({{0, 'S'}, {1, 'L'}, {2, 'L'}, {3, 'S'}, {4, 'L'}})},
        {"edge equal to a tabulated energy does not break",
         4000,
         4987,
         {4300, 4100, 0, 0, 0, 0},
         steps({{0, 'S'}, {1, 'L'}, {2, 'L'}, {3, 'L'}, {4, 'L'}})},
        {"edge between the first two points",
         4000,
         4987,
         {0, 0, 0, 0, 0, 4150},
         steps({{0, 'S'}, {1, 'L'}, {2, 'S'}, {3, 'L'}, {4, 'L'}})},
        {"window starting between points across an edge",
         4250,
         4987,
         {4220, 0, 0, 0, 0, 0},
         steps({{2, 'S'}, {3, 'L'}, {4, 'L'}})},
        {"window bounds are inside", 4200, 4400, {}, steps({{1, 'S'}, {2, 'L'}, {3, 'L'}})},
        {"no point inside", 5000, 6000, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walkCurve(state.Curves.slot(1), c.energyMin, c.energyMax, c.edges), c.steps);
    }
}

TEST(CurveMarkers, OnlyPointsAtLeastFourPixelsFromBothNeighboursAreMarked) {
    using P = toolkit::Point;
    struct Case {
        const char* name;
        std::vector<P> pixels;
        std::vector<bool> marked;
    };
    // The distance is the straight one: (2, 3) is √13, about 3.6, and loses its markers although
    // columns and rows add up to 5. Both points of a close pair go unmarked even if their other
    // neighbours are far away, while a single point has no neighbour to be near.
    const Case cases[] = {
        {"sparse points", {{0, 0}, {10, 0}, {20, 5}}, {true, true, true}},
        {"four pixels apart is enough", {{0, 0}, {4, 0}, {4, 4}}, {true, true, true}},
        {"a close pair loses both markers",
         {{0, 0}, {10, 0}, {12, 2}, {30, 0}},
         {true, false, false, true}},
        {"a diagonal under four pixels", {{0, 0}, {2, 3}}, {false, false}},
        {"a single point", {{5, 5}}, {true}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markedPoints(c.pixels), c.marked);
    }
}

TEST_F(MainDiagramTest, ADenseCurveIsAPlainLineAndASparseOneKeepsItsMarkers) {
    // Points 1 eV apart are 1 pixel apart here; Ni's stay 200 pixels apart.
    CurveSlot& dense = state.Curves.slot(1);
    dense.PointCount = 300;
    for (std::size_t k = 0; k < 300; ++k) {
        dense.Energy[k] = 4100.0 + static_cast<Real>(k);
        dense.F1[k] = -1.0 - static_cast<Real>(k) / 100;
        dense.F2[k] = 2.0 + static_cast<Real>(k) / 100;
    }
    state.selection.SelectionCount = 2;
    draw();
    const auto markersIn = [&](toolkit::Colour colour) {
        const auto ellipses = canvas.callsOf(Op::Ellipse);
        return std::count_if(ellipses.begin(), ellipses.end(),
                             [&](const Call& call) { return call.pen.colour == colour; });
    };
    EXPECT_EQ(markersIn(palette::Slot1Curve), 0);
    EXPECT_EQ(markersIn(palette::Slot2Curve), 4) << "two points, f' and f''";
    // One line for each of the 299 segments of f' and of f'', 598 in all; an edge marker or a
    // redraw of the minimum in the same pen would raise the count.
    EXPECT_EQ(callsWithPen(canvas, Op::LineTo, palette::Slot1Curve).size(), 2u * 299);
}

// A window that ends on a tick puts that tick on the last column: its labels are moved left
// to end inside the picture; the others keep their offsets.
TEST_F(MainDiagramTest, TheLastTicksLabelsStayInsideThePicture) {
    state.Plot.EnergyMin = 4000;
    state.Plot.EnergyMax = 10000;
    draw();
    const auto texts = canvas.callsOf(Op::TextOut);
    // The second label is the wavelength at the same tick, 12398 / 10000 = 1.2398 Å. Its leading
    // space is part of the recorded text, so the search needs it.
    for (const char* label : {"10000", " 1.2398"}) {
        SCOPED_TRACE(label);
        const auto found = std::find_if(texts.begin(), texts.end(),
                                        [&](const Call& call) { return call.text == label; });
        ASSERT_NE(found, texts.end());
        EXPECT_EQ(found->x2, Width);
    }
    const int tick5000 = f1Pixel(5000, 0).x;
    const auto label5000 = std::find_if(texts.begin(), texts.end(),
                                        [](const Call& call) { return call.text == " 5000"; });
    ASSERT_NE(label5000, texts.end());
    EXPECT_EQ(label5000->x1, tick5000 - 20);
}

// One element from two data sets: the second curve's lines are dotted with a clear brush, so
// the first, lying under it, shows between the dots; its markers stay solid and white.
TEST_F(MainDiagramTest, TheSecondCurveOfAComparisonIsDotted) {
    state.selection.SelectionCount = 2;
    state.Curves.slot(1).DataSetLabel = " (Sasaki)";
    state.Curves.slot(2).DataSetLabel = " (Henke)";
    draw();
    for (const Call& line : callsWithPen(canvas, Op::LineTo, palette::Slot2Curve)) {
        if (line.y1 == 0 && line.y2 == Height) {
            continue; // an edge marker
        }
        EXPECT_EQ(line.pen.style, toolkit::PenStyle::Dotted);
        EXPECT_FALSE(line.brush.solid);
    }
    for (const Call& marker : callsWithPen(canvas, Op::Ellipse, palette::Slot2Curve)) {
        EXPECT_EQ(marker.pen.style, toolkit::PenStyle::Solid);
        EXPECT_EQ(marker.brush, (toolkit::Brush{palette::White, true}));
    }
    for (const Call& line : callsWithPen(canvas, Op::LineTo, palette::Slot1Curve)) {
        EXPECT_EQ(line.pen.style, toolkit::PenStyle::Solid);
    }

    // Points a pixel apart: every other run of three segments is drawn, the pattern running
    // on from point to point.
    CurveSlot& dense = state.Curves.slot(2);
    dense.PointCount = 300;
    for (std::size_t k = 0; k < 300; ++k) {
        dense.Energy[k] = 4100.0 + static_cast<Real>(k);
        dense.F1[k] = 1.0;
        dense.F2[k] = 2.0;
    }
    canvas.clear();
    draw();
    const auto drawn = callsWithPen(canvas, Op::LineTo, palette::Slot2Curve);
    // Three segments on and three off over 299 make 49 full turns with 5 left over. A curve that
    // starts with a drawn run therefore draws 49 × 3 + 3 = 150, or 300 for both; the tolerance
    // covers other starting points of the pattern.
    EXPECT_NEAR(static_cast<double>(drawn.size()), 299.0, 6.0) << "half of 2 × 299";
}

TEST_F(MainDiagramTest, FrameTitleAxesAndUnitsAreBlack) {
    draw();
    const Call frame = canvas.calls().at(0);
    EXPECT_EQ(frame.op, Op::Rectangle);
    EXPECT_EQ((toolkit::Rect{frame.x1, frame.y1, frame.x2, frame.y2}),
              (toolkit::Rect{0, 0, Width, Height}));
    EXPECT_EQ(frame.pen, (toolkit::Pen{palette::Black, 1, toolkit::PenStyle::Solid}));
    EXPECT_EQ(frame.brush, (toolkit::Brush{palette::White, true}));

    // Both units are placed from the row where f' is 0, one below and one above it, and start 25
    // columns in from the right side: 1008 - 25 = 983.
    const toolkit::Point zero = f1Pixel(4987, 0);
    std::vector<Call> units;
    for (const Call& call : canvas.callsOf(Op::TextOut)) {
        if (call.text == "Ev" || call.text == "\u00C5") {
            units.push_back(call);
        }
    }
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ((toolkit::Point{units[0].x1, units[0].y1}), (toolkit::Point{983, zero.y + 20}));
    EXPECT_EQ(units[1].text, "\u00C5");
    EXPECT_EQ((toolkit::Point{units[1].x1, units[1].y1}), (toolkit::Point{983, zero.y - 40}));
    EXPECT_EQ(units[0].font.size, 14);
    EXPECT_EQ(units[1].font.size, 14);
    // Everything before the first slot's curves is black.
    for (const Call& call : canvas.calls()) {
        if (call.pen.colour == palette::Slot1Curve) {
            break;
        }
        EXPECT_EQ(call.pen.colour, palette::Black);
        EXPECT_EQ(call.font.colour, palette::Black);
    }
    // Drawing has to end with the small black font selected again, although the units were written
    // at size 14.
    EXPECT_EQ(canvas.font.size, 8);
    EXPECT_EQ(canvas.font.colour, palette::Black);
}

// The data set item picks the name in brackets at the end, and -1 leaves it out. Labels on the
// slots take its place: they follow each element, and item 1 then adds no (Sasaki) at the end. The
// title starts 100 columns left of the middle for one element and 120 for two.
TEST_F(MainDiagramTest, TitleNamesTheElementsAndTheDataSet) {
    const struct {
        const char* name;
        int selectionCount;
        int dataSetItem;
        const char* title;
        int x;
        const char* slotLabels[2] = {"", ""}; // set while one element is compared
    } cases[] = {
        {"one element", 1, 1, "Element :Fe (Sasaki)", Width / 2 - 100},
        {"two elements", 2, 0, "Elements :Fe (Blue) + Ni (red) (Brenann and Cowan)",
         Width / 2 - 120},
        {"no data set", 1, -1, "Element :Fe", Width / 2 - 100},
        {"Henke", 1, 2, "Element :Fe (Henke)", Width / 2 - 100},
        {"Cromer-Liberman", 2, 3, "Elements :Fe (Blue) + Ni (red) (Cromer-Liberman)",
         Width / 2 - 120},
        {"comparison",
         2,
         1,
         "Elements :Fe (Sasaki) (Blue) + Ni (Henke) (red)",
         Width / 2 - 120,
         {" (Sasaki)", " (Henke)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.selection.SelectionCount = c.selectionCount;
        state.DataSetItem = c.dataSetItem;
        // Set in each case, even to an empty string, because the whole loop shares one state.
        state.Curves.slot(1).DataSetLabel = c.slotLabels[0];
        state.Curves.slot(2).DataSetLabel = c.slotLabels[1];
        canvas.clear();
        draw();
        const Call title = canvas.callsOf(Op::TextOut).at(0);
        EXPECT_EQ(title.text, c.title);
        EXPECT_EQ((toolkit::Point{title.x1, title.y1}), (toolkit::Point{c.x, 10}));
        EXPECT_EQ(title.font, (toolkit::Font{"arial", 10, palette::Black}));
    }
}

TEST_F(MainDiagramTest, DrawingSetsTheMappingAndShowsTheDiagram) {
    draw();
    EXPECT_TRUE(diagram.DiagramShown);
    // The limits span both factors: 10 is F2Max, as F1Max is only 9, and -10 is F1Min, as F2Min is
    // 0.5.
    EXPECT_EQ(diagram.YTop, 10);
    EXPECT_EQ(diagram.YBottom, -10);
    EXPECT_EQ(diagram.Mapping.XOrigin, 20);
    EXPECT_EQ(diagram.Mapping.XRight, Width - 1);
    EXPECT_EQ(diagram.Mapping.YOrigin, Height);
    EXPECT_EQ(f1Pixel(4000, 10), (toolkit::Point{20, 10}));
}

TEST_F(MainDiagramTest, AnEdgeLeavesOutTheSegmentAfterTheFirstPointAboveIt) {
    state.Edges.slot(1) = {4250, 0, 0, 0, 0, 0};
    draw();
    const std::vector<Call> lines = callsWithPen(canvas, Op::LineTo, palette::Slot1Curve);
    EXPECT_TRUE(hasLine(lines, f1Pixel(4200, -2), f1Pixel(4300, -6))) << "crossing f'";
    EXPECT_FALSE(hasLine(lines, f1Pixel(4300, -6), f1Pixel(4400, -3))) << "after edge f'";
    EXPECT_TRUE(hasLine(lines, f2Pixel(4200, 3), f2Pixel(4300, 8))) << "crossing f''";
    EXPECT_FALSE(hasLine(lines, f2Pixel(4300, 8), f2Pixel(4400, 6))) << "after edge f''";

    const std::vector<Call> circles = callsWithPen(canvas, Op::Ellipse, palette::Slot1Curve);
    // Five points in each of two curves: the break takes away a line but no marker. f' comes
    // first, so index 2 is its third point, at 4300 eV.
    ASSERT_EQ(circles.size(), 10u);
    const toolkit::Point start = f1Pixel(4300, -6);
    EXPECT_EQ((toolkit::Rect{circles[2].x1, circles[2].y1, circles[2].x2, circles[2].y2}),
              (toolkit::Rect{start.x - 2, start.y - 2, start.x + 2, start.y + 2}));
    EXPECT_EQ(circles[2].brush, (toolkit::Brush{palette::White, true}));
}

TEST_F(MainDiagramTest, TheF1MinimumGetsItsTwoSegmentsDrawnAgain) {
    // The minimum is a point number counted from 1; 0 means none, and a number past the last point
    // is ignored. The window does not limit the redraw: with EnergyMax at 4250, point 3 at 4300 eV
    // still gets its lines to points 2 and 4.
    const struct {
        const char* name;
        int minimum; // point number
        Real energyMax;
        std::vector<int> neighbours; // point numbers, in the order redrawn
    } cases[] = {
        {"inner point", 4, 4987, {3, 5}}, {"first point", 1, 4987, {2}},
        {"last point", 5, 4987, {4}},     {"neighbours outside the window", 3, 4250, {2, 4}},
        {"no minimum", 0, 4987, {}},      {"beyond the points", 6, 4987, {}},
    };
    const CurveSlot& slot = state.Curves.slot(1);
    // Subtracts 1 because the slot's arrays count from 0. The mapping is read at each call, so
    // every case is measured on the scale of its own window.
    const auto pixel = [&](int number) {
        const auto at = static_cast<std::size_t>(number - 1);
        return f1Pixel(slot.Energy[at], slot.F1[at]);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.Curves.slot(1).F1MinIndex = c.minimum;
        state.Plot.EnergyMax = c.energyMax;
        // A marker left of the points, so that the redraw follows a dotted call.
        state.Edges.slot(1) = {4050, 0, 0, 0, 0, 0};
        canvas.clear();
        draw();
        const std::vector<Call> redraw = linesAfterEdgeMarkers();
        ASSERT_EQ(redraw.size(), c.neighbours.size());
        for (std::size_t i = 0; i < redraw.size(); ++i) {
            EXPECT_TRUE(hasLine({redraw[i]}, pixel(c.minimum), pixel(c.neighbours[i])));
            EXPECT_EQ(redraw[i].pen,
                      (toolkit::Pen{palette::Slot1Curve, 1, toolkit::PenStyle::Solid}));
        }
    }
}

TEST_F(MainDiagramTest, EdgeMarkersOnlyFromColumn0To1003) {
    state.selection.SelectionCount = 2;
    // Columns 1003, 1004, -1, 0, far left (0 eV) and 270.
    state.Edges.slot(1) = {4983, 4984, 3979, 3980, 0, 4250};
    state.Edges.slot(2) = {4983, 0, 0, 0, 0, 0};
    draw();

    const auto markers = [&](toolkit::Colour colour) {
        std::vector<Call> dotted;
        for (const Call& call : callsWithPen(canvas, Op::LineTo, colour)) {
            if (call.pen.style == toolkit::PenStyle::Dotted) {
                dotted.push_back(call);
            }
        }
        return dotted;
    };
    const std::vector<Call> blue = markers(palette::Slot1Curve);
    // Indices 0, 3 and 5 remain, at 4983 - 3980 = 1003, 0 and 270. Columns 1004, -1 and -3980 are
    // outside the limits and get neither a line nor a name.
    ASSERT_EQ(blue.size(), 3u);
    EXPECT_EQ((toolkit::Rect{blue[0].x1, blue[0].y1, blue[0].x2, blue[0].y2}),
              (toolkit::Rect{1003, 0, 1003, Height}));
    EXPECT_EQ(blue[1].x1, 0);
    EXPECT_EQ(blue[2].x1, 270);
    ASSERT_EQ(markers(palette::Slot2Curve).size(), 1u);

    std::vector<Call> names;
    for (const Call& call : canvas.callsOf(Op::TextOut)) {
        if (call.font.colour != palette::Black) {
            names.push_back(call);
        }
    }
    ASSERT_EQ(names.size(), 4u);
    // Each name starts 2 columns left of its line, so the one at column 0 starts at -2. Slot 1
    // writes at the top and slot 2 near the bottom, which keeps the two K names at column 1003
    // apart.
    const struct {
        const char* text;
        toolkit::Point at;
        toolkit::Colour colour;
    } expected[] = {{"K", {1001, 0}, palette::Slot1Curve},
                    {"L3", {-2, 0}, palette::Slot1Curve},
                    {"M2", {268, 0}, palette::Slot1Curve},
                    {"K", {1001, Height - 15}, palette::Slot2Curve}};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names[i].text, expected[i].text);
        EXPECT_EQ((toolkit::Point{names[i].x1, names[i].y1}), expected[i].at);
        EXPECT_EQ(names[i].font.colour, expected[i].colour);
        EXPECT_EQ(names[i].font.size, 8);
    }
    // The markers are drawn with a dotted pen, so a solid one has to be selected again at the end.
    EXPECT_EQ(canvas.pen.style, toolkit::PenStyle::Solid);
}

TEST_F(MainDiagramTest, ASingleTabulatedPointStillDraws) {
    test::fillSlot(state.Curves.slot(1), "Fe", {{8000, 3, 3}});
    // Minimum equals maximum on every axis, so scaling by the range would divide by zero. The
    // point belongs in the middle instead: column (20 + 1007) / 2 = 513 and row (10 + 423) / 2 =
    // 216 in whole numbers. Adding 2 below turns a circle's left or top into its centre.
    state.Plot = {8000, 8000, 3, 3, 3, 3};
    draw();
    const std::vector<Call> circles = callsWithPen(canvas, Op::Ellipse, palette::Slot1Curve);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].x1 + 2, (20 + 1007) / 2, 1);
    EXPECT_NEAR(circles[0].y1 + 2, (10 + Height) / 2, 1);
}

} // namespace
} // namespace vortela
