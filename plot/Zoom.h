#pragma once

#include "data/PlotRange.h"
#include "data/ProgramState.h"
#include "plot/SurfaceMapping.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/controls/MouseButton.h"

namespace vortela {

struct DiagramState;

/// The zoom drag on the main diagram's image, in image pixels.
struct ZoomState {
    bool Dragging = false; // between a press on the image and the next release
    int PressX = 0;
    int PressY = 0;
    int ReleaseX = 0; // as received, not clamped to the image
    int ReleaseY = 0;
};

using MouseButton = toolkit::MouseButton;

/// A drag must pass this many pixels in both directions to zoom.
inline constexpr int ZoomThreshold = 3;

/// A press with any button starts a drag at (x, y).
void pressMouse(ZoomState& zoom, int x, int y);

/// Whether a mouse move at (x, y) over a width × height image gets an answer (the drag
/// rectangle or the readout): only while a drawn diagram is shown and with the mouse inside
/// the image, its bounds included.
bool mouseMoveAnswered(const DiagramState& diagram, int width, int height, int x, int y);

/// While dragging, outlines the rectangle between the press point and (x, y) with a solid
/// grey pen of width 1, from (x, y) round to (x, y), then sets the pen colour back to black.
/// The caller restores the clean picture first. Draws nothing and returns false when the
/// move gets no answer or no drag is under way.
bool drawZoomRectangle(toolkit::Canvas& canvas, const DiagramState& diagram, int width, int height,
                       int x, int y);

/// The world window of the rectangle dragged from press to release: EnergyMin, F1Max and F2Max
/// at its top-left corner, EnergyMax, F1Min and F2Min at its bottom-right corner, whatever
/// the direction of the drag.
PlotRange zoomedRange(const SurfaceMapping& mapping, int pressX, int pressY, int releaseX,
                      int releaseY);

/// What a mouse release asks of the window.
struct ReleaseDecision {
    enum class Kind { Nothing, Unzoom, Zoom };
    Kind kind = Kind::Nothing;
    PlotRange NewRange; // the window to zoom to, for Kind::Zoom
};

/// A release at (x, y): records it and ends the drag. With no element selected, or while no
/// drawn diagram is shown, nothing else happens. The right button always unzooms; any other
/// button zooms when the drag passed ZoomThreshold pixels in both directions.
ReleaseDecision releaseMouse(DiagramState& diagram, int selectionCount, MouseButton button, int x,
                             int y);

/// Carries out a release decision on the program state: a zoom replaces PlotRange, an unzoom
/// restores FullRange (when something is selected). True when the diagram must be drawn again.
bool applyReleaseDecision(const ReleaseDecision& decision, ProgramState& state);

} // namespace vortela
