/*
 * Draws the printed page onto a canvas that records each call together with its pen, brush and
 * font, then compares the recording with calls built by hand. Recorded and expected calls are both
 * turned into the same text form, so order, coordinates and wording are checked in one comparison.
 * Curve and edge calls are found by the pen colour of their slot, which works because the page
 * furniture is drawn in black before them. The closing tests cover windows that have no usable
 * scale.
 */
#include "output/PrintedDiagram.h"

#include "PrintedDiagramFixture.h"
#include "plot/Palette.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vortela {
namespace {

using printtest::pageX;
using printtest::pageY;
using Op = toolkit::RecordingCanvas::Op;
using Call = toolkit::RecordingCanvas::Call;

// Top and bottom rows of the frame, whose rectangle is 117,117 to 3294,2340. Edge lines run from
// one to the other.
constexpr int Top = 117;
constexpr int Bottom = 2340;

/// One call as text: the coordinates that matter for its kind.
std::string describe(const Call& call) {
    const auto pair = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    switch (call.op) {
    case Op::MoveTo:
        return "MoveTo " + pair(call.x1, call.y1);
    // A line shows its start as well as its end, so a line drawn from a wrong pen position fails
    // even when it ends in the right place.
    case Op::LineTo:
        return "LineTo " + pair(call.x1, call.y1) + "->" + pair(call.x2, call.y2);
    case Op::Rectangle:
        return "Rectangle " + pair(call.x1, call.y1) + "," + pair(call.x2, call.y2);
    case Op::Ellipse:
        return "Ellipse " + pair(call.x1, call.y1) + "," + pair(call.x2, call.y2);
    case Op::TextOut:
        return "Text " + pair(call.x1, call.y1) + " " + call.text;
    // No expected text equals "other", so an unforeseen kind of call inside a compared stretch
    // makes the test fail.
    default:
        return "other";
    }
}

// Gives one text per call in the same order. The zoom test depends on this when it picks a call by
// index and takes the text at the same index.
std::vector<std::string> describe(const std::vector<Call>& calls) {
    std::vector<std::string> result;
    for (const Call& call : calls) {
        result.push_back(describe(call));
    }
    return result;
}

// This and the next three helpers must spell a call exactly as describe() does; change the two
// sides together.
std::string move(int x, int y) {
    return "MoveTo " + std::to_string(x) + "," + std::to_string(y);
}
std::string line(int x1, int y1, int x2, int y2) {
    return "LineTo " + std::to_string(x1) + "," + std::to_string(y1) + "->" + std::to_string(x2) +
           "," + std::to_string(y2);
}
// Takes the centre and gives the bounding box 5 dots to each side: centre 317,1317 becomes
// "Ellipse 312,1312,322,1322".
std::string circle(int x, int y) {
    return "Ellipse " + std::to_string(x - 5) + "," + std::to_string(y - 5) + "," +
           std::to_string(x + 5) + "," + std::to_string(y + 5);
}
std::string text(int x, int y, const std::string& text) {
    return "Text " + std::to_string(x) + "," + std::to_string(y) + " " + text;
}

/// The calls of one curve: a polyline start, its label before its first line with the pen
/// returned, then the line and circle of each further point, another start after an edge.
struct CurvePoint {
    int x;
    int y;
    // Set for the first point of a curve and for a point that begins a new run after an edge; such
    // a point gets neither line nor circle.
    bool starts;
};
void appendCurve(std::vector<std::string>& calls, const std::vector<CurvePoint>& points,
                 const std::string& label) {
    // Counts for the whole curve, not for each run, so a second start brings no second label. A
    // curve made only of starts gets none.
    bool labelled = false;
    toolkit::Point previous;
    for (const CurvePoint& p : points) {
        if (p.starts) {
            calls.push_back(move(p.x, p.y));
        } else {
            if (!labelled) {
                // The label stands in the left margin, 20 dots above the end of the first line.
                // Fe's f' reaches −2 at its second point, row 1317, so its label is at 47,1297.
                calls.push_back(text(47, p.y - 20, label));
                calls.push_back(move(previous.x, previous.y));
                labelled = true;
            }
            calls.push_back(line(previous.x, previous.y, p.x, p.y));
            calls.push_back(circle(p.x, p.y));
        }
        previous = {p.x, p.y};
    }
}

// The columns are given in the order of the names below, at most six of them. Each name starts 5
// dots left of its line.
void appendEdges(std::vector<std::string>& calls, const std::vector<int>& columns, int nameY) {
    const char* names[] = {"K", "L1", "L2", "L3", "M1", "M2"};
    for (std::size_t k = 0; k < columns.size(); ++k) {
        calls.push_back(move(columns[k], Top));
        calls.push_back(line(columns[k], Top, columns[k], Bottom));
        calls.push_back(text(columns[k] - 5, nameY, names[k]));
    }
}

// Gives the number of calls when no pen has the colour, so check the result against the size
// before using it as an index.
std::size_t firstWithPen(const std::vector<Call>& calls, toolkit::Colour colour) {
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [&](const Call& call) { return call.pen.colour == colour; });
    return static_cast<std::size_t>(it - calls.begin());
}

// Wants the exact text, padding included, and gives the first match or null. The pointer leads
// into the caller's vector and lasts only as long as that vector is unchanged.
const Call* findText(const std::vector<Call>& calls, const std::string& text) {
    const auto it = std::find_if(calls.begin(), calls.end(), [&](const Call& call) {
        return call.op == Op::TextOut && call.text == text;
    });
    return it == calls.end() ? nullptr : &*it;
}

// Each test gets its own state and canvas, and may alter either before calling draw().
class PrintedDiagramTest : public ::testing::Test {
protected:
    void draw() { drawPrintedDiagram(canvas, *state); }

    std::unique_ptr<ProgramState> state = printtest::pageState();
    toolkit::RecordingCanvas canvas;
};

TEST_F(PrintedDiagramTest, PageFurnitureIsBlackAtItsPlaces) {
    draw();
    const std::vector<Call>& calls = canvas.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(describe(calls[0]), "Rectangle 117,117,3294,2340");
    EXPECT_EQ(describe(calls[1]), text(1280, 10, "Elements :Fe (Blue) + Cu (red) (Sasaki)"));
    EXPECT_EQ(calls[1].font.size, 12);
    EXPECT_EQ(describe(calls[2]), text(50, 10, "VORTELA2"));
    EXPECT_EQ(calls[2].font.size, 10);

    // Energy axis at row 1117 in the banner's size; factor labels at size 8 left of the frame.
    const struct {
        const char* name;
        std::string text;
        int x;
        int y;
        int size;
    } labels[] = {
        {"energy label", " 4000", 117 - 60, 1117 + 30, 10},
        {"wavelength label", " 3.0995", 117 - 70, 1117 - 80, 10},
        {"last energy label", " 7000", pageX(7000) - 60, 1117 + 30, 10},
        {"factor label up", "  5", 57, pageY(5) - 20, 8},
        {"factor label down", "-10", 57, pageY(-10) - 20, 8},
        {"energy unit", "Ev", 3304, 1117 + 50, 12},
        {"wavelength unit", "\u00C5", 3304, 1117 - 80, 12},
    };
    // The places follow from the fixture's scale. The value 5 lies on row 1117 − 500 = 617 and its
    // label 20 dots higher, at 597; 7000 eV lies on column 3117 and its label starts at 3057. The
    // wavelength at the window's start is 12398 / 4000 = 3.0995.
    for (const auto& label : labels) {
        SCOPED_TRACE(label.name);
        const Call* call = findText(calls, label.text);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->x1, label.x);
        EXPECT_EQ(call->y1, label.y);
        EXPECT_EQ(call->font.size, label.size);
        EXPECT_EQ(call->font.colour, palette::Black);
        EXPECT_EQ(call->pen.colour, palette::Black);
    }
    // The value −15 would fall on row 2617, under the frame's bottom at 2340.
    EXPECT_EQ(findText(calls, "-15"), nullptr) << "below F1Min";

    // The factor axis runs from F1Min to F2Max at the frame's left edge.
    const std::vector<std::string> all = describe(calls);
    // The expected text is directed: the axis is drawn from the bottom up, and a line drawn
    // downwards would not match.
    EXPECT_NE(std::find(all.begin(), all.end(), line(117, 2340, 117, 117)), all.end());
}

TEST_F(PrintedDiagramTest, TitleNamesOneOrTwoElementsAtTheirPlace) {
    const struct {
        const char* name;
        int selectionCount;
        int dataSetItem;
        std::string title;
        int x;
        const char* slotLabels[2] = {"", ""}; // set while one element is compared
    } cases[] = {
        {"one element", 1, 1, "Element :Fe (Sasaki)", 1320},
        {"two elements", 2, 0, "Elements :Fe (Blue) + Cu (red) (Brenann and Cowan)", 1280},
        {"no data set chosen", 1, -1, "Element :Fe", 1320},
        {"Henke", 2, 2, "Elements :Fe (Blue) + Cu (red) (Henke)", 1280},
        {"Cromer-Liberman", 1, 3, "Element :Fe (Cromer-Liberman)", 1320},
        {"Chantler", 2, 4, "Elements :Fe (Blue) + Cu (red) (Chantler)", 1280},
        {"comparison",
         2,
         3,
         "Elements :Fe (Cromer-Liberman) (Blue) + Cu (Sasaki) (red)",
         1280,
         {" (Cromer-Liberman)", " (Sasaki)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state->selection.SelectionCount = c.selectionCount;
        state->DataSetItem = c.dataSetItem;
        // Set in each case, with empty labels too, because the cases share one state. When labels
        // are present they replace the common data set name, so Cu shows Sasaki although item 3
        // alone would give Cromer-Liberman.
        state->Curves.slot(1).DataSetLabel = c.slotLabels[0];
        state->Curves.slot(2).DataSetLabel = c.slotLabels[1];
        // Without this the recording would still hold the titles of earlier cases, and a search
        // could find one of those.
        canvas.clear();
        draw();
        const Call* title = findText(canvas.calls(), c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x1, c.x);
        EXPECT_EQ(title->y1, 10);
        EXPECT_EQ(title->font.size, 12);
        EXPECT_EQ(title->font.name, "Arial");
    }
}

TEST_F(PrintedDiagramTest, SlotsDrawCurvesThenEdgesBlueBeforeRed) {
    draw();
    const std::vector<Call>& calls = canvas.calls();
    const std::size_t blueStart = firstWithPen(calls, palette::Slot1Curve);
    const std::size_t redStart = firstWithPen(calls, palette::Slot2Curve);
    // Also proves that both colours were found, since a missing one would give the size of the
    // list. The slices below need this.
    ASSERT_LT(blueStart, redStart);
    ASSERT_LT(redStart, calls.size());

    // Fe: the edge at 4250 lets the line to 4300 be drawn and makes 4400 start a new run.
    std::vector<std::string> blue;
    // Turns table values into page dots: 4300 eV with −6 becomes column 417, row 1717.
    const auto at = [](Real e, Real v, bool starts) {
        return CurvePoint{pageX(e), pageY(v), starts};
    };
    appendCurve(blue,
                {at(4100, 1, true), at(4200, -2, false), at(4300, -6, false), at(4400, -3, true),
                 at(4500, 0, false)},
                "f '");
    appendCurve(blue,
                {at(4100, 2, true), at(4200, 3, false), at(4300, 8, false), at(4400, 6, true),
                 at(4500, 5, false)},
                "f \"");
    // Edges at 0 eV fall left of the frame, the one at 8000 eV right of it: drawn all the same.
    appendEdges(blue, {pageX(4250), pageX(0), pageX(7000), pageX(7100), pageX(0), pageX(8000)},
                117);

    std::vector<std::string> red;
    appendCurve(red, {at(4150, 2, true), at(4350, 1, false), at(6000, 3, false)}, "f '");
    appendCurve(red, {at(4150, 1, true), at(4350, 2, false), at(6000, 4, false)}, "f \"");
    // Five edges at 0 eV share column −3883, and each is still expected with its own line and
    // name. Names of slot 2 stand at row 2315, 25 dots above the frame's bottom, while those of
    // slot 1 stand at the top.
    appendEdges(red, {pageX(6500), pageX(0), pageX(0), pageX(0), pageX(0), pageX(0)}, 2315);

    // The blue slice ends at the first red call and the red slice at the end of the recording.
    // Anything drawn between the slots or after the last red edge would therefore break the
    // comparison.
    const std::vector<Call> blueCalls(calls.begin() + static_cast<long>(blueStart),
                                      calls.begin() + static_cast<long>(redStart));
    const std::vector<Call> redCalls(calls.begin() + static_cast<long>(redStart), calls.end());
    EXPECT_EQ(describe(blueCalls), blue);
    EXPECT_EQ(describe(redCalls), red);

    const struct {
        const char* name;
        // A reference, so the two slices must outlive this table.
        const std::vector<Call>& calls;
        toolkit::Colour colour;
    } slots[] = {{"slot 1", blueCalls, palette::Slot1Curve},
                 {"slot 2", redCalls, palette::Slot2Curve}};
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.name);
        for (const Call& call : slot.calls) {
            EXPECT_EQ(call.pen.colour, slot.colour) << describe(call);
            if (call.op == Op::TextOut) {
                EXPECT_EQ(call.font.colour, slot.colour) << describe(call);
                EXPECT_EQ(call.font.size, 10) << describe(call);
            }
        }
    }
}

TEST_F(PrintedDiagramTest, PenIsWideSolidAndTheFontEndsSmallBlack) {
    // Starts from a pen and font unlike those the page uses, so drawing that relied on the
    // canvas's initial settings would show in the recorded calls.
    canvas.pen = toolkit::Pen{palette::Slot2Curve, 1, toolkit::PenStyle::Dotted};
    canvas.font = toolkit::Font{"Courier", 20, palette::Slot2Curve};
    draw();
    for (const Call& call : canvas.calls()) {
        EXPECT_EQ(call.pen.width, 4) << describe(call);
        EXPECT_EQ(call.pen.style, toolkit::PenStyle::Solid) << describe(call);
        EXPECT_EQ(call.brush, (toolkit::Brush{palette::White, true})) << describe(call);
        EXPECT_EQ(call.font.name, "Arial") << describe(call);
    }
    // Read from the canvas itself, because a font set after the last call appears in no recorded
    // call.
    EXPECT_EQ(canvas.font.size, 8);
    EXPECT_EQ(canvas.font.colour, palette::Black);
}

TEST_F(PrintedDiagramTest, ZoomedWindowPrintsOnlyItsPointsButTheWholeFrame) {
    // 4250 to 4461.8 eV (15 dots per eV) and factors 2 to 9: 0 is below the window, so the
    // energy axis and the units fall under the frame; Fe keeps 4300 and 4400, Cu only 4350.
    state->Plot = PlotRange{4250, 4461.8, 2, 9, 2, 9};
    // The 3177 dots across 211.8 eV give 15 dots per eV, so 4300 eV is column 867. Vertically 2223
    // dots cover 7 units, which puts the value 0 on row 2975, 635 dots under the frame. Results
    // are rounded, since such products are seldom whole.
    const auto x = [](Real e) { return static_cast<int>(std::lround((e - 4250) * 15 + 117)); };
    const auto y = [](Real v) { return static_cast<int>(std::lround(2340 - (v - 2) * 2223 / 7)); };
    draw();
    const std::vector<Call>& calls = canvas.calls();
    const std::vector<std::string> all = describe(calls);
    EXPECT_EQ(all.front(), "Rectangle 117,117,3294,2340");
    EXPECT_NE(std::find(all.begin(), all.end(), line(117, Bottom, 117, Top)), all.end())
        << "factor axis";
    EXPECT_NE(std::find(all.begin(), all.end(), line(117, y(0), 3294, y(0))), all.end())
        << "energy axis";
    EXPECT_NE(std::find(all.begin(), all.end(), text(3304, y(0) + 50, "Ev")), all.end());

    std::vector<std::string> curves;
    for (std::size_t i = firstWithPen(calls, palette::Slot1Curve); i < calls.size(); ++i) {
        // Edge calls are recognised by shape: a move to the top row, a line ending on the bottom
        // row, or a text of at most two characters. The curve names "f '" and "f \"" have three
        // characters and so stay in the list.
        const bool edge = (calls[i].op == Op::MoveTo && calls[i].y1 == Top) ||
                          (calls[i].op == Op::LineTo && calls[i].y2 == Bottom) ||
                          (calls[i].op == Op::TextOut && calls[i].text.size() <= 2);
        if (!edge) {
            curves.push_back(all[i]);
        }
    }
    std::vector<std::string> expected;
    // Only the energy decides which points are kept: −6 and −3 lie below the factor window and are
    // still drawn. The points before the edge at 4250 are gone, so 4400 continues the run from
    // 4300 instead of starting a new one as on the full page.
    appendCurve(expected, {{x(4300), y(-6), true}, {x(4400), y(-3), false}}, "f '");
    appendCurve(expected, {{x(4300), y(8), true}, {x(4400), y(6), false}}, "f \"");
    // A single point inside the window: a start, no line, no circle, no name.
    expected.push_back(move(x(4350), y(1)));
    expected.push_back(move(x(4350), y(2)));
    EXPECT_EQ(curves, expected);
}

TEST(PrintableWindow, RefusesWindowsThePageCannotMap) {
    constexpr Real nan = std::numeric_limits<Real>::quiet_NaN();
    constexpr Real inf = std::numeric_limits<Real>::infinity();
    // Each range lists the energy limits, then those of f', then those of f''. The two factors
    // share one vertical window, so a flat f' is fine while f'' spans 1 to 3. Finite limits are
    // not enough: 1e308 − (−1e308) overflows to infinity, and dividing the page's dots by a span
    // of 1e-320 does too.
    const struct {
        const char* name;
        PlotRange range;
        bool printable;
    } cases[] = {
        {"loaded window", {4000, 40000, -8, 2, 0.5, 4}, true},
        {"f' flat, f'' not", {4000, 40000, 1, 1, 1, 3}, true},
        {"nothing loaded yet", {0, 0, 0, 0, 0, 0}, false},
        {"one tabulated point", {7000, 7000, -1, -1, 2, 2}, false},
        {"energy window reversed", {8000, 7000, -1, 1, 0, 2}, false},
        {"all factors equal", {4000, 40000, 2, 2, 2, 2}, false},
        {"energy not a number", {nan, 40000, -1, 1, 0, 2}, false},
        {"factor infinite", {4000, 40000, -1, 1, 0, inf}, false},
        {"factor not a number beside a finite top", {4000, 40000, -1, 1, 0, nan}, false},
        {"span overflows", {-1e308, 1e308, -1, 1, 0, 2}, false},
        {"span too narrow for a scale", {0, 1e-320, -1, 1, 0, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printableWindow(c.range), c.printable);
    }
}

TEST_F(PrintedDiagramTest, RefusedWindowStillDrawsOnThePageWithoutRunningAway) {
    // Callers refuse such a print; drawing it anyway must stay defined.
    state->Plot = PlotRange{0, 0, 0, 0, 0, 0};
    // Makes sure the state really is a refused one; otherwise the bounds below would prove nothing
    // about this case.
    ASSERT_FALSE(printableWindow(state->Plot));
    draw();
    EXPECT_EQ(describe(canvas.calls().front()), "Rectangle 117,117,3294,2340");
    for (const Call& call : canvas.calls()) {
        for (const int coordinate : {call.x1, call.y1, call.x2, call.y2}) {
            // A span of zero gives no finite scale, and converting a non-finite or too large value
            // to int is undefined in C++, so the positions have to be bounded first. The extra 100
            // leaves room for fixed offsets such as the 80 dots between the axis and its
            // wavelength labels.
            EXPECT_LE(std::abs(coordinate), PixelLimit + 100) << describe(call);
        }
    }
}

} // namespace
} // namespace vortela
