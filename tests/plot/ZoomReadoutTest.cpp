/*
 * Checks the mouse side of the main diagram: dragging a zoom rectangle, undoing a zoom, and
 * reading values under the pointer. A press starts a drag in the diagram's ZoomState, a release
 * turns it into a ReleaseDecision, and applying that decision changes the plot window in
 * ProgramState. The overlays and the readout depend on the same DiagramState: they need a shown
 * image, and the readout also needs that no drag is under way. Drawing is checked through the
 * calls a RecordingCanvas keeps.
 */
#include "plot/DiagramState.h"
#include "plot/MainDiagram.h"
#include "plot/Readout.h"
#include "plot/Zoom.h"

#include "PlotTestSupport.h"
#include "plot/Palette.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vortela {
namespace {

using test::Call;
using test::Op;

constexpr int Width = 1008;
constexpr int Height = 423;

// The F1 and F2 limits are the same for every window, so the tests differ only in energy; the
// vertical axis runs from -10 to 10.
PlotRange window(Real energyMin, Real energyMax) {
    PlotRange range;
    range.EnergyMin = energyMin;
    range.EnergyMax = energyMax;
    range.F1Min = -10;
    range.F1Max = 8;
    range.F2Min = 0;
    range.F2Max = 10;
    return range;
}

// Gives each test a fresh state with two loaded curves and a diagram that counts as already drawn.
// Tests may therefore change the mapping, the selection or the drag freely.
class ZoomReadoutTest : public ::testing::Test {
protected:
    ZoomReadoutTest() {
        // Eight eV per pixel from column 20: column 770 shows 10000 eV.
        state.Plot = window(4000, 11896);
        state.FullRange = state.Plot;
        state.selection.SelectionCount = 2;
        // At 10000 eV Fe has a point above it, at 10500, while Ni ends at 8000. This gives the
        // readout tests one row with values and one without.
        test::fillSlot(state.Curves.slot(1), "Fe", {{9000, -1.5, 3.25}, {10500, -2.5, 3}});
        test::fillSlot(state.Curves.slot(2), "Ni", {{5000, 1, 2}, {8000, 2, 1}});
        // Mapping and DiagramShown are set by hand, so a test can use the mouse functions without
        // drawing first. A change to state.Plot alone does not change this mapping.
        diagram.Mapping = mainSurfaceMapping(Width, Height, state.Plot);
        diagram.DiagramShown = true;
    }

    ProgramState state;
    DiagramState diagram;
    toolkit::RecordingCanvas canvas;
};

// A left or middle drag zooms only if it spans at least 4 pixels both across and down, in either
// direction: (100, 100) to (103, 200) fails on its width alone. The right button has no such
// minimum and needs no press. An empty selection or a blanked image turns every release into
// Nothing.
TEST_F(ZoomReadoutTest, ReleaseDecisions) {
    using Kind = ReleaseDecision::Kind;
    const struct {
        const char* name;
        std::optional<toolkit::Point> press;
        toolkit::Point release;
        MouseButton button;
        int selectionCount;
        bool shown;
        Kind kind;
    } cases[] = {
        {"left drag of 4 pixels zooms",
         {{100, 100}},
         {104, 104},
         MouseButton::Left,
         2,
         true,
         Kind::Zoom},
        {"3 pixels across does not",
         {{100, 100}},
         {103, 200},
         MouseButton::Left,
         2,
         true,
         Kind::Nothing},
        {"3 pixels down does not",
         {{100, 100}},
         {200, 97},
         MouseButton::Left,
         2,
         true,
         Kind::Nothing},
        {"reversed drag zooms", {{104, 104}}, {100, 100}, MouseButton::Left, 1, true, Kind::Zoom},
        {"middle button zooms", {{100, 100}}, {300, 200}, MouseButton::Middle, 2, true, Kind::Zoom},
        {"release far outside the image",
         {{100, 100}},
         {-2000000000, 2000000000},
         MouseButton::Left,
         2,
         true,
         Kind::Zoom},
        {"right drag unzooms", {{100, 100}}, {300, 200}, MouseButton::Right, 2, true, Kind::Unzoom},
        {"right release without press unzooms",
         std::nullopt,
         {5, 5},
         MouseButton::Right,
         1,
         true,
         Kind::Unzoom},
        {"left release without press",
         std::nullopt,
         {300, 200},
         MouseButton::Left,
         2,
         true,
         Kind::Nothing},
        {"nothing selected", {{100, 100}}, {300, 200}, MouseButton::Left, 0, true, Kind::Nothing},
        {"nothing selected, right",
         {{100, 100}},
         {300, 200},
         MouseButton::Right,
         0,
         true,
         Kind::Nothing},
        {"image blanked", {{100, 100}}, {300, 200}, MouseButton::Right, 2, false, Kind::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one diagram, so the drag left by the previous case is reset first.
        diagram.Zoom = ZoomState{};
        diagram.DiagramShown = c.shown;
        if (c.press) {
            // The press is recorded even when the image is blanked; whether it leads to anything
            // is decided at the release.
            pressMouse(diagram.Zoom, c.press->x, c.press->y);
            EXPECT_TRUE(diagram.Zoom.Dragging);
        }
        const ReleaseDecision decision =
            releaseMouse(diagram, c.selectionCount, c.button, c.release.x, c.release.y);
        EXPECT_EQ(decision.kind, c.kind);
        // The release ends the drag and stores its position whatever the decision, including
        // Nothing. Otherwise a rejected drag would go on after the button is up.
        EXPECT_FALSE(diagram.Zoom.Dragging);
        EXPECT_EQ(diagram.Zoom.ReleaseX, c.release.x);
        EXPECT_EQ(diagram.Zoom.ReleaseY, c.release.y);
        // Each case that expects Zoom has a press, so it can be dereferenced here.
        if (c.kind == Kind::Zoom) {
            EXPECT_EQ(decision.NewRange, zoomedRange(diagram.Mapping, c.press->x, c.press->y,
                                                     c.release.x, c.release.y));
        }
    }
}

// The window comes from the smaller and larger coordinate on each axis, not from press and
// release. Rows grow downward, so the upper edge of the rectangle gives the maxima of F1 and F2
// and the lower edge their minima.
TEST_F(ZoomReadoutTest, DraggedRectangleGivesTheNewWindowWhateverItsDirection) {
    const PlotRange forward = zoomedRange(diagram.Mapping, 100, 50, 300, 200);
    EXPECT_EQ(zoomedRange(diagram.Mapping, 300, 200, 100, 50), forward);
    EXPECT_EQ(zoomedRange(diagram.Mapping, 300, 50, 100, 200), forward);
    const WorldReading topLeft = diagram.Mapping.pixelToWorld(100, 50);
    const WorldReading bottomRight = diagram.Mapping.pixelToWorld(300, 200);
    EXPECT_EQ(forward.EnergyMin, topLeft.Energy);
    // Column 100 is 80 columns right of the frame's left edge at 20: 4000 + 80 * 8 = 4640 eV.
    EXPECT_EQ(forward.EnergyMin, 4640);
    EXPECT_EQ(forward.F1Max, topLeft.F1);
    EXPECT_EQ(forward.F2Max, topLeft.F2);
    EXPECT_EQ(forward.EnergyMax, bottomRight.Energy);
    EXPECT_EQ(forward.F1Min, bottomRight.F1);
    EXPECT_EQ(forward.F2Min, bottomRight.F2);
}

TEST_F(ZoomReadoutTest, NestedZoomsAndOneUnzoom) {
    // Plays one whole gesture in the order press, release, apply, redraw. The diagram is drawn
    // again only when the window changed, before the next gesture starts.
    const auto drag = [&](MouseButton button, toolkit::Point from, toolkit::Point to) {
        pressMouse(diagram.Zoom, from.x, from.y);
        const ReleaseDecision decision =
            releaseMouse(diagram, state.selection.SelectionCount, button, to.x, to.y);
        if (applyReleaseDecision(decision, state)) {
            drawMainDiagram(canvas, Width, Height, state, diagram);
        }
    };
    drag(MouseButton::Left, {100, 50}, {600, 300});
    const PlotRange first = state.Plot;
    EXPECT_NE(first, state.FullRange);
    drag(MouseButton::Left, {200, 100}, {500, 200});
    EXPECT_NE(state.Plot, first);
    EXPECT_GT(state.Plot.EnergyMin, first.EnergyMin);
    EXPECT_LT(state.Plot.EnergyMax, first.EnergyMax);
    // One unzoom after two nested zooms goes straight to the full range and does not stop at the
    // first window. Press and release at the same pixel are enough for the right button.
    drag(MouseButton::Right, {10, 10}, {10, 10});
    EXPECT_EQ(state.Plot, state.FullRange);

    // The decision is built by hand to show that applyReleaseDecision checks the selection itself.
    // Plot is first set to a window other than the full range, since an unzoom would otherwise
    // leave no trace.
    state.selection.SelectionCount = 0;
    state.Plot = first;
    EXPECT_FALSE(applyReleaseDecision({ReleaseDecision::Kind::Unzoom, {}}, state));
    EXPECT_EQ(state.Plot, first);
}

TEST_F(ZoomReadoutTest, ZoomRectangleFollowsTheMouseInsideTheImage) {
    pressMouse(diagram.Zoom, 100, 50);
    ASSERT_TRUE(drawZoomRectangle(canvas, diagram, Width, Height, 200, 150));
    const std::vector<Call>& calls = canvas.calls();
    // One MoveTo to the mouse position and four LineTo calls that go round the rectangle and end
    // where they began.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, Op::MoveTo);
    EXPECT_EQ((toolkit::Point{calls[0].x1, calls[0].y1}), (toolkit::Point{200, 150}));
    const toolkit::Point corners[] = {{100, 150}, {100, 50}, {200, 50}, {200, 150}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Call& line = calls[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(line.op, Op::LineTo);
        EXPECT_EQ((toolkit::Point{line.x2, line.y2}), corners[i]);
        EXPECT_EQ(line.pen, (toolkit::Pen{palette::DragGrey, 1, toolkit::PenStyle::Solid}));
    }
    // The grey of the drag must not stay in the pen, or later lines on the same canvas would take
    // it over.
    EXPECT_EQ(canvas.pen.colour, palette::Black);

    // The bounds are inclusive at Width and Height, one past the last pixel. mouseMoveAnswered has
    // to agree with the drawing in each case, and the drag from the press above is still active.
    const struct {
        const char* name;
        toolkit::Point mouse;
        bool drawn;
    } bounds[] = {{"bottom-right corner", {Width, Height}, true},
                  {"origin", {0, 0}, true},
                  {"right of the image", {Width + 1, 10}, false},
                  {"above the image", {10, -1}, false}};
    for (const auto& c : bounds) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawZoomRectangle(canvas, diagram, Width, Height, c.mouse.x, c.mouse.y), c.drawn);
        EXPECT_EQ(mouseMoveAnswered(diagram, Width, Height, c.mouse.x, c.mouse.y), c.drawn);
    }
}

TEST_F(ZoomReadoutTest, OverlaysStayQuietWhileTheImageIsBlank) {
    diagram.DiagramShown = false;
    pressMouse(diagram.Zoom, 100, 50);
    EXPECT_FALSE(drawZoomRectangle(canvas, diagram, Width, Height, 200, 150));
    // The readout is also suppressed during a drag, so the drag is ended here; otherwise the
    // refusals below would not show that the blank image causes them.
    diagram.Zoom.Dragging = false;
    EXPECT_FALSE(drawReadoutLine(canvas, diagram, Width, Height, 200, 150));
    EXPECT_FALSE(readoutCells(state, diagram, Width, Height, 770, 100));
    EXPECT_TRUE(canvas.calls().empty());
    // Drawing the diagram makes the image count as shown, after which the same readout request
    // succeeds.
    drawMainDiagram(canvas, Width, Height, state, diagram);
    EXPECT_TRUE(readoutCells(state, diagram, Width, Height, 770, 100));
}

// A tie goes to the lower point: 5500 lies halfway between 5000 and 6000 and gives index 0.
// Energies below the table take the first point, but above the last one there is no answer, even
// by half an eV. The energy boxes resolve ties the other way, to the higher point.
TEST_F(ZoomReadoutTest, NearestPointRule) {
    CurveSlot slot;
    test::fillSlot(slot, "Fe", {{5000, 0, 0}, {6000, 0, 0}, {7000, 0, 0}});
    const struct {
        const char* name;
        Real energy;
        std::optional<int> index;
    } cases[] = {
        {"below the first point", 4000, 0},    {"at the first point", 5000, 0},
        {"halfway: the lower point", 5500, 0}, {"nearer the lower point", 5400, 0},
        {"nearer the upper point", 5600, 1},   {"on a point", 6000, 1},
        {"at the last point", 7000, 2},        {"above every point", 7000.5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearestReadoutPoint(slot, c.energy), c.index);
    }
    // An empty slot gives no index, so callers have to test the result before they use it.
    EXPECT_EQ(nearestReadoutPoint(CurveSlot{}, 5000), std::nullopt);
}

TEST_F(ZoomReadoutTest, ReadoutShowsTheMouseEnergyAndEachSlotsNearestValues) {
    const std::optional<ValueGridCells> cells =
        readoutCells(state, diagram, Width, Height, 770, 100);
    ASSERT_TRUE(cells);
    EXPECT_EQ((*cells)[0], valueGridHeaders());
    // The row shows the energy under the mouse, not that of the point used. The factors come from
    // 10500 eV, which is 500 away against 1000 for 9000, and the wavelength is 12398 / 10000 =
    // 1.2398.
    EXPECT_EQ((*cells)[1],
              (std::array<std::string, 5>{"Fe", "10000.0", "  1.2398", " -2.500", "  3.000"}));
    // Ni has no point at or above 10000 eV.
    EXPECT_EQ((*cells)[2], (std::array<std::string, 5>{"Ni", "10000.0", "  1.2398", "", ""}));
    // Only the column matters: another row of pixels gives the same cells.
    EXPECT_EQ(readoutCells(state, diagram, Width, Height, 770, 400), cells) << "vertical move";

    // In a comparison across data sets each row names its curve's data set.
    state.Curves.slot(1).DataSetLabel = " (Sasaki)";
    state.Curves.slot(2).DataSetLabel = " (Henke)";
    const std::optional<ValueGridCells> compared =
        readoutCells(state, diagram, Width, Height, 770, 100);
    ASSERT_TRUE(compared);
    EXPECT_EQ((*compared)[1][0], "Fe (Sasaki)");
    EXPECT_EQ((*compared)[2][0], "Ni (Henke)");
    state.Curves.slot(1).DataSetLabel.clear();
    state.Curves.slot(2).DataSetLabel.clear();

    // Row 1 keeps symbol, energy and wavelength although its slot is empty, since these do not
    // come from the curve's points. Row 2 is cleared as a whole because only one element is
    // selected, even though slot 2 still holds Ni.
    state.selection.SelectionCount = 1;
    state.Curves.slot(1).PointCount = 0;
    const std::optional<ValueGridCells> single =
        readoutCells(state, diagram, Width, Height, 770, 100);
    ASSERT_TRUE(single);
    EXPECT_EQ((*single)[1], (std::array<std::string, 5>{"Fe", "10000.0", "  1.2398", "", ""}));
    EXPECT_EQ((*single)[2], (std::array<std::string, 5>{}));
}

// At 0 eV and below no wavelength or value exists: the rows keep their symbols and show the
// energy under the mouse, and no earlier reading stays in the grid.
TEST_F(ZoomReadoutTest, ReadoutAtAndBelowZeroClearsTheRowsValues) {
    // Column 0 lies 20 columns left of the frame, which is 160 eV at 8 eV per pixel. A window from
    // 160 eV therefore reads 0 there, and one from 80 eV reads -80; column 5 of the latter gives
    // -80 + 5 * 8 = -40.
    const struct {
        const char* name;
        PlotRange window;
        int x;
        int selectionCount;
        std::array<std::string, 5> row1;
        std::array<std::string, 5> row2;
    } cases[] = {
        {"0 eV",
         window(160, 8056),
         0,
         2,
         {"Fe", "    0.0", "", "", ""},
         {"Ni", "    0.0", "", "", ""}},
        {"-80 eV",
         window(80, 7976),
         0,
         2,
         {"Fe", "  -80.0", "", "", ""},
         {"Ni", "  -80.0", "", "", ""}},
        {"-40 eV, one element", window(80, 7976), 5, 1, {"Fe", "  -40.0", "", "", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.selection.SelectionCount = c.selectionCount;
        // Only the mapping is replaced, not state.Plot: the energy under the mouse is read from
        // the mapping.
        diagram.Mapping = mainSurfaceMapping(Width, Height, c.window);
        const std::optional<ValueGridCells> cells =
            readoutCells(state, diagram, Width, Height, c.x, 100);
        ASSERT_TRUE(cells);
        EXPECT_EQ((*cells)[0], valueGridHeaders());
        EXPECT_EQ((*cells)[1], c.row1);
        EXPECT_EQ((*cells)[2], c.row2);
    }
    diagram.Mapping = mainSurfaceMapping(Width, Height, window(80, 7976));
    // Column 11 gives -80 + 11 * 8 = 8 eV, and 12398 / 8 = 1549.75. The smallest positive energy
    // on this pixel grid thus already shows a wavelength.
    EXPECT_EQ((*readoutCells(state, diagram, Width, Height, 11, 100))[1][2], "1549.7500")
        << "8 eV, just above";

    pressMouse(diagram.Zoom, 100, 100);
    EXPECT_FALSE(readoutCells(state, diagram, Width, Height, 770, 100)) << "while dragging";
}

TEST_F(ZoomReadoutTest, ReadoutLineIsDottedOverTheWholeHeight) {
    ASSERT_TRUE(drawReadoutLine(canvas, diagram, Width, Height, 300, 200));
    const std::vector<Call>& calls = canvas.calls();
    ASSERT_EQ(calls.size(), 2u);
    // The line runs from the top to Height at the mouse column; the mouse row, 200, plays no part.
    EXPECT_EQ((toolkit::Rect{calls[1].x1, calls[1].y1, calls[1].x2, calls[1].y2}),
              (toolkit::Rect{300, 0, 300, Height}));
    EXPECT_EQ(calls[1].pen, (toolkit::Pen{palette::Black, 1, toolkit::PenStyle::Dotted}));
    // The pen's style goes back to solid, so that later lines are not dotted.
    EXPECT_EQ(canvas.pen.style, toolkit::PenStyle::Solid);

    pressMouse(diagram.Zoom, 100, 100);
    EXPECT_FALSE(drawReadoutLine(canvas, diagram, Width, Height, 300, 200));
    // The count is still 2: the refused call recorded nothing, not even a MoveTo.
    EXPECT_EQ(canvas.calls().size(), 2u);
}

} // namespace
} // namespace vortela
