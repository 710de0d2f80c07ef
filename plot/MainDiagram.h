#pragma once

#include "data/CurveStore.h"
#include "data/EdgeEnergies.h"
#include "data/ProgramState.h"
#include "data/Real.h"
#include "plot/DiagramState.h"
#include "toolkit/canvas/Canvas.h"

#include <array>
#include <string>
#include <vector>

namespace vortela {

/// The help line the window shows under the main diagram once it is drawn.
inline constexpr const char* ZoomHelpText =
    "Move the mouse with the left button down to \"zoom\". Click with the right button to "
    "\"unzoom\"";

// Layout of the main diagram, in image pixels.
inline constexpr int MainTitleY = 10;
inline constexpr int MainTitleFontSize = 10;
inline constexpr int MainUnitFontSize = 14;
inline constexpr int MainLabelFontSize = 8;
inline constexpr int CurveMarkerRadius = 2;
/// Points closer than this to a neighbour on the curve get no marker, so a dense table draws
/// as a plain line that leaves the other curve of a comparison in view.
inline constexpr int MarkerSpacing = 4;
/// Edges mapped beyond this many columns before the image's right edge (or left of column 0)
/// get no marker: 1003 on the window's first, 1008 pixels wide, image.
inline constexpr int EdgeMarkerRightMargin = 5;

/// How a curve reaches one of its points.
enum class CurveAction { StartPolyline, LineTo };

struct CurveStep {
    int Index = 0; // array index of the point (point number − 1)
    CurveAction Action = CurveAction::StartPolyline;
    friend bool operator==(const CurveStep&, const CurveStep&) = default;
};

/// The order in which a curve of the slot is drawn inside the energy window [energyMin,
/// energyMax] (bounds included; points outside are skipped and change nothing). The points
/// of a run are joined; an edge strictly between two consecutive points of a run still lets
/// the crossing segment be drawn but makes the point after it start a new run, so the segment
/// from the first to the second point above an edge is left out. The same for f' and f''.
std::vector<CurveStep> walkCurve(const CurveSlot& slot, Real energyMin, Real energyMax,
                                 const std::array<Real, EdgeCount>& edges);

/// Which of a curve's points, in the order drawn, get a marker: those at least MarkerSpacing
/// pixels (straight-line distance) from the point before and the point after them.
std::vector<bool> markedPoints(const std::vector<toolkit::Point>& pixels);

/// The diagram title: "Element :Fe" with one element, "Elements :Fe (Blue) + Ni (red)" with
/// two, followed by the data set's label (nothing when none is chosen).
std::string diagramTitle(const ProgramState& state);

/// The title's column on a diagram `width` pixels wide: width div 2 − 120 with two elements,
/// − 100 with one.
int mainTitleX(int width, int selectionCount);

/// Draws the whole main diagram on a width × height image: the mapping, a white background
/// with a black outline, the title, both axes, the units, then per selected slot its f' and
/// f'' curves (markers where markedPoints says; the second curve of a comparison across data
/// sets dotted), its dotted edge markers and the redraw of the segments at its f' minimum;
/// finally the font is left black at size 8. Sets the mapping, YTop, YBottom and DiagramShown
/// of `diagram`.
///
/// The main diagram does not name its curves: the slot colours and the title tell them apart,
/// and the printed page names them.
void drawMainDiagram(toolkit::Canvas& canvas, int width, int height, const ProgramState& state,
                     DiagramState& diagram);

} // namespace vortela
