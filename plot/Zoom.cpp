/*
 * Turns mouse events on the diagram into zooming: a press stores its point, moves outline a
 * rectangle from it, and a release decides what follows. releaseMouse itself changes only the drag
 * record and hands back a decision; applyReleaseDecision then writes the plot range and tells
 * whether to draw again. The press has to come first, as the threshold and the new window are both
 * measured from the stored point.
 */
#include "plot/Zoom.h"

#include "plot/DiagramState.h"
#include "plot/Palette.h"

#include <algorithm>
#include <cstdlib>

namespace vortela {

void pressMouse(ZoomState& zoom, int x, int y) {
    zoom.PressX = x;
    zoom.PressY = y;
    zoom.Dragging = true;
}

bool mouseMoveAnswered(const DiagramState& diagram, int width, int height, int x, int y) {
    return diagram.DiagramShown && x >= 0 && x <= width && y >= 0 && y <= height;
}

bool drawZoomRectangle(toolkit::Canvas& canvas, const DiagramState& diagram, int width, int height,
                       int x, int y) {
    const ZoomState& zoom = diagram.Zoom;
    if (!zoom.Dragging || !mouseMoveAnswered(diagram, width, height, x, y)) {
        return false;
    }
    canvas.pen = toolkit::Pen{palette::DragGrey, 1, toolkit::PenStyle::Solid};
    canvas.moveTo(x, y);
    canvas.lineTo(zoom.PressX, y);
    canvas.lineTo(zoom.PressX, zoom.PressY);
    canvas.lineTo(x, zoom.PressY);
    canvas.lineTo(x, y);
    canvas.pen.colour = palette::Black;
    return true;
}

PlotRange zoomedRange(const SurfaceMapping& mapping, int pressX, int pressY, int releaseX,
                      int releaseY) {
    // A drag from (200, 50) to (80, 150) is sorted into the corners (80, 50) and (200, 150), so no
    // range comes out reversed by the drag's direction.
    const WorldReading topLeft =
        mapping.pixelToWorld(std::min(pressX, releaseX), std::min(pressY, releaseY));
    const WorldReading bottomRight =
        mapping.pixelToWorld(std::max(pressX, releaseX), std::max(pressY, releaseY));
    PlotRange range;
    range.EnergyMin = topLeft.Energy;
    range.F1Max = topLeft.F1;
    range.F2Max = topLeft.F2;
    range.EnergyMax = bottomRight.Energy;
    range.F1Min = bottomRight.F1;
    range.F2Min = bottomRight.F2;
    return range;
}

ReleaseDecision releaseMouse(DiagramState& diagram, int selectionCount, MouseButton button, int x,
                             int y) {
    ZoomState& zoom = diagram.Zoom;
    zoom.ReleaseX = x;
    zoom.ReleaseY = y;
    // Read before the flag is cleared: a release with no press before it must not zoom from an old
    // press point.
    const bool wasDragging = zoom.Dragging;
    zoom.Dragging = false;
    if (selectionCount == 0 || !diagram.DiagramShown) {
        return {};
    }
    if (button == MouseButton::Right) {
        return {ReleaseDecision::Kind::Unzoom, {}};
    }
    // Widened before subtracting: a release far outside the image must not overflow.
    const long long dx = std::llabs(static_cast<long long>(x) - zoom.PressX);
    const long long dy = std::llabs(static_cast<long long>(y) - zoom.PressY);
    // A drag of 40 by 3 pixels does nothing, one of 40 by 4 zooms.
    if (!wasDragging || dx <= ZoomThreshold || dy <= ZoomThreshold) {
        return {};
    }
    return {ReleaseDecision::Kind::Zoom,
            zoomedRange(diagram.Mapping, zoom.PressX, zoom.PressY, x, y)};
}

bool applyReleaseDecision(const ReleaseDecision& decision, ProgramState& state) {
    switch (decision.kind) {
    case ReleaseDecision::Kind::Zoom:
        state.Plot = decision.NewRange;
        return true;
    case ReleaseDecision::Kind::Unzoom:
        if (state.selection.SelectionCount == 0) {
            return false;
        }
        state.Plot = state.FullRange;
        return true;
    case ReleaseDecision::Kind::Nothing:
        break;
    }
    return false;
}

} // namespace vortela
