#include "plot/MainDiagram.h"

#include "data/DataSet.h"
#include "plot/Axes.h"
#include "plot/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vortela {

namespace {

// "Å" in UTF-8.
constexpr const char* AngstromSign = "\xC3\x85";

// The stored points a drawing may read, whatever PointCount claims.
int usableCount(const CurveSlot& slot) {
    return std::min(slot.count(), MaxPoints);
}

bool edgeStrictlyBetween(const std::array<Real, EdgeCount>& edges, Real a, Real b) {
    const Real low = std::min(a, b);
    const Real high = std::max(a, b);
    return std::any_of(edges.begin(), edges.end(),
                       [&](Real edge) { return low < edge && edge < high; });
}

toolkit::Point pointPixel(const SurfaceMapping& mapping, const CurveSlot& slot,
                          const std::array<Real, MaxPoints>& values, int index, Real scale) {
    const auto at = static_cast<std::size_t>(index);
    return mapping.worldToPixel(slot.Energy[at], values[at], scale);
}

/// How the lines between a curve's points are drawn.
enum class CurveLine { Solid, Dotted };

/// The length of a dot, and of a gap, of a dotted curve, in pixels.
constexpr long long DotLength = 3;

void drawCurve(toolkit::Canvas& canvas, const SurfaceMapping& mapping, const CurveSlot& slot,
               const std::vector<CurveStep>& steps, const std::array<Real, MaxPoints>& values,
               Real scale, CurveLine line) {
    const toolkit::Brush markerBrush = canvas.brush;
    std::vector<toolkit::Point> pixels;
    pixels.reserve(steps.size());
    for (const CurveStep& step : steps) {
        pixels.push_back(pointPixel(mapping, slot, values, step.Index, scale));
    }
    const std::vector<bool> marked = markedPoints(pixels);
    // Along a dotted curve, the pixels travelled so far: segments shorter than a dot and its
    // gap are drawn or left out whole, so the pattern runs on across a dense table's points.
    long long travelled = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const toolkit::Point p = pixels[k];
        if (steps[k].Action == CurveAction::StartPolyline) {
            canvas.moveTo(p.x, p.y);
        } else if (line == CurveLine::Dotted) {
            const toolkit::Point from = canvas.penPos();
            const long long length = std::max(std::llabs(static_cast<long long>(p.x) - from.x),
                                              std::llabs(static_cast<long long>(p.y) - from.y));
            if (length >= 2 * DotLength) {
                // Long enough for the pen's own dots; the gaps show what is drawn below.
                canvas.pen.style = toolkit::PenStyle::Dotted;
                canvas.brush.solid = false;
                canvas.lineTo(p.x, p.y);
                canvas.pen.style = toolkit::PenStyle::Solid;
                canvas.brush = markerBrush;
            } else if ((travelled / DotLength) % 2 == 0) {
                canvas.lineTo(p.x, p.y);
            } else {
                canvas.moveTo(p.x, p.y);
            }
            travelled += length;
        } else {
            canvas.lineTo(p.x, p.y);
        }
        if (marked[k]) {
            canvas.ellipse(p.x - CurveMarkerRadius, p.y - CurveMarkerRadius,
                           p.x + CurveMarkerRadius, p.y + CurveMarkerRadius);
        }
    }
}

void drawEdgeMarkers(toolkit::Canvas& canvas, const SurfaceMapping& mapping, int slotNumber,
                     const std::array<Real, EdgeCount>& edges, int width, int height) {
    const int lastColumn = width - EdgeMarkerRightMargin;
    constexpr int nameDx = -2;
    constexpr int slot2NameAboveBottom = 15;
    canvas.pen.style = toolkit::PenStyle::Dotted;
    for (int k = 0; k < EdgeCount; ++k) {
        const int x = mapping.worldToPixelF1(edges[static_cast<std::size_t>(k)], 0).x;
        if (x < 0 || x > lastColumn) {
            continue;
        }
        canvas.moveTo(x, 0);
        canvas.lineTo(x, height);
        canvas.font.size = MainLabelFontSize;
        canvas.textOut(x + nameDx, slotNumber == 1 ? 0 : height - slot2NameAboveBottom,
                       EdgeNames[static_cast<std::size_t>(k)]);
    }
    canvas.pen.style = toolkit::PenStyle::Solid;
}

// The f' minimum is usually where an edge broke the curve; its two segments are drawn again
// so the dip shows whole, whether or not the neighbours lie in the window.
void redrawF1Minimum(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                     const CurveSlot& slot) {
    const int count = usableCount(slot);
    const int minimum = slot.F1MinIndex - 1;
    if (minimum < 0 || minimum >= count) {
        return;
    }
    const auto f1Step = [&](StepMode mode, int index) {
        const auto at = static_cast<std::size_t>(index);
        plotStep(canvas, mapping, mode, slot.Energy[at], slot.F1[at], mapping.YScaleF1);
    };
    for (const int neighbour : {minimum - 1, minimum + 1}) {
        if (neighbour < 0 || neighbour >= count) {
            continue;
        }
        f1Step(StepMode::Move, minimum);
        f1Step(StepMode::Line, neighbour);
    }
}

} // namespace

std::vector<bool> markedPoints(const std::vector<toolkit::Point>& pixels) {
    const auto apart = [&](std::size_t a, std::size_t b) {
        const auto dx = static_cast<std::int64_t>(pixels[a].x) - pixels[b].x;
        const auto dy = static_cast<std::int64_t>(pixels[a].y) - pixels[b].y;
        return dx * dx + dy * dy >= std::int64_t{MarkerSpacing} * MarkerSpacing;
    };
    std::vector<bool> marked(pixels.size());
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        marked[k] = (k == 0 || apart(k - 1, k)) && (k + 1 == pixels.size() || apart(k, k + 1));
    }
    return marked;
}

std::vector<CurveStep> walkCurve(const CurveSlot& slot, Real energyMin, Real energyMax,
                                 const std::array<Real, EdgeCount>& edges) {
    std::vector<CurveStep> steps;
    int run = 0;
    int previous = -1;
    const int count = usableCount(slot);
    for (int i = 0; i < count; ++i) {
        const Real energy = slot.Energy[static_cast<std::size_t>(i)];
        if (!(energy >= energyMin && energy <= energyMax)) {
            continue;
        }
        ++run;
        if (run >= 2 &&
            edgeStrictlyBetween(edges, slot.Energy[static_cast<std::size_t>(previous)], energy)) {
            run = 0;
        }
        steps.push_back({i, run == 1 ? CurveAction::StartPolyline : CurveAction::LineTo});
        previous = i;
    }
    return steps;
}

std::string diagramTitle(const ProgramState& state) {
    const std::string first = state.Curves.slot(1).name();
    std::string title =
        state.selection.SelectionCount == 2
            ? "Elements :" + first + " (Blue) + " + state.Curves.slot(2).name() + " (red)"
            : "Element :" + first;
    // A comparison names the data set of each curve instead.
    const bool comparing = !state.Curves.slot(1).DataSetLabel.empty();
    return comparing ? title : title + dataSetLabelOfItem(state.DataSetItem);
}

int mainTitleX(int width, int selectionCount) {
    return width / 2 - (selectionCount == 2 ? 120 : 100);
}

void drawMainDiagram(toolkit::Canvas& canvas, int width, int height, const ProgramState& state,
                     DiagramState& diagram) {
    const PlotRange& range = state.Plot;
    diagram.Mapping = mainSurfaceMapping(width, height, range);
    diagram.YTop = yTopOf(range);
    diagram.YBottom = yBottomOf(range);
    const SurfaceMapping& mapping = diagram.Mapping;
    const int selectionCount = std::clamp(state.selection.SelectionCount, 0, 2);

    canvas.pen = toolkit::Pen{palette::Black, 1, toolkit::PenStyle::Solid};
    canvas.brush = toolkit::Brush{palette::White, true};
    canvas.rectangle(0, 0, width, height);

    canvas.font = toolkit::Font{"arial", MainTitleFontSize, palette::Black};
    if (selectionCount > 0) {
        canvas.textOut(mainTitleX(width, selectionCount), MainTitleY, diagramTitle(state));
    }

    // The mapping's energy window equals PlotRange's unless that one was too narrow to map.
    AxisLayout axes = mainAxisLayout();
    axes.LabelsEndBefore = width;
    drawEnergyAxis(canvas, mapping, axes, mapping.EnergyMin, 0, mapping.EnergyMax);
    drawFactorAxis(canvas, mapping, axes, range.F1Min, range.F2Max);

    // The units sit at the right end of the energy axis, energy below it, wavelength above.
    constexpr int unitsFromRight = 25;
    constexpr int energyUnitDy = 20;
    constexpr int wavelengthUnitDy = -40;
    const toolkit::Point units = mapping.worldToPixelF1(mapping.EnergyMax, 0);
    canvas.font.size = MainUnitFontSize;
    canvas.textOut(width - unitsFromRight, units.y + energyUnitDy, "Ev");
    canvas.textOut(width - unitsFromRight, units.y + wavelengthUnitDy, AngstromSign);
    canvas.font.size = MainLabelFontSize;

    const bool comparing = !state.Curves.slot(1).DataSetLabel.empty();
    for (int slotNumber = 1; slotNumber <= selectionCount; ++slotNumber) {
        const CurveSlot& slot = state.Curves.slot(slotNumber);
        const auto& edges = state.Edges.slot(slotNumber);
        canvas.pen.colour = palette::slotCurveColour(slotNumber);
        canvas.font.colour = palette::slotCurveColour(slotNumber);
        canvas.brush = toolkit::Brush{palette::White, true}; // the circles are filled white
        const std::vector<CurveStep> steps =
            walkCurve(slot, mapping.EnergyMin, mapping.EnergyMax, edges);
        // One element from two data sets gives curves that lie on each other: the second is
        // dotted, so the first shows between its dots.
        const CurveLine line = slotNumber == 2 && comparing ? CurveLine::Dotted : CurveLine::Solid;
        drawCurve(canvas, mapping, slot, steps, slot.F1, mapping.YScaleF1, line);
        drawCurve(canvas, mapping, slot, steps, slot.F2, mapping.YScaleF2, line);
        drawEdgeMarkers(canvas, mapping, slotNumber, edges, width, height);
        redrawF1Minimum(canvas, mapping, slot);
    }

    canvas.font.size = MainLabelFontSize;
    canvas.font.colour = palette::Black;
    diagram.DiagramShown = true;
}

} // namespace vortela
