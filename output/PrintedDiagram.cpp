/*
 * Draws the diagram of the selected elements onto a printed page: frame, title, banner, axes and
 * units first, then each slot's two curves and its edge lines. One mapping turns energies and
 * factors into page positions throughout. The canvas's pen, brush and font are shared state that
 * the helpers partly inherit, so the order of the drawing calls matters. drawPrintedDiagram does
 * not test the plot window itself; printableWindow is the check to make beforehand.
 */
#include "output/PrintedDiagram.h"

#include "plot/Axes.h"
#include "plot/MainDiagram.h"
#include "plot/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vortela {

namespace {

// "Å" in UTF-8.
constexpr const char* AngstromSign = "\xC3\x85";

bool mappableOnto(Real low, Real high, int pixels) {
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) {
        return false;
    }
    // A span too wide for a double, or too narrow for its reciprocal, has no usable scale.
    const Real scale = pixels / (high - low);
    // With 1000 pixels, a span from -1e308 to 1e308 overflows to infinity and gives scale 0, while
    // a span of 1e-310 gives an infinite scale; both are refused.
    return std::isfinite(scale) && scale > 0;
}

// Draws one curve from steps that hold only point indexes, so the same steps serve f' and f'' and
// `values` selects which is drawn. A StartPolyline step moves the pen without a line or circle.
// Colours come from the caller.
void drawCurve(toolkit::Canvas& page, const SurfaceMapping& mapping, const CurveSlot& slot,
               const std::vector<CurveStep>& steps, const std::array<Real, MaxPoints>& values,
               const char* label) {
    constexpr int r = PrintedPage::CircleRadius;
    int segments = 0;
    for (const CurveStep& step : steps) {
        const auto at = static_cast<std::size_t>(step.Index);
        const toolkit::Point p = mapping.worldToPixelF1(slot.Energy[at], values[at]);
        if (step.Action == CurveAction::StartPolyline) {
            page.moveTo(p.x, p.y);
            continue;
        }
        // The count runs on across polyline breaks, so the label appears once, level with the end
        // of the first segment; a curve without segments gets none.
        if (++segments == 1) {
            // The name leaves the position at its right end; the first line must still start
            // from the previous point.
            const toolkit::Point from = page.penPos();
            page.font.size = PrintedPage::TextFontSize;
            page.textOut(PrintedPage::CurveLabelX, p.y + PrintedPage::CurveLabelDy, label);
            page.moveTo(from.x, from.y);
        }
        page.lineTo(p.x, p.y);
        // The circle is filled with the page's brush, so it comes after the line and covers its
        // end. The next line relies on the pen position still being at the circle's centre.
        page.ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    }
}

// Only the column is taken from the mapping, so the factor 0 passed to it has no effect; the lines
// span the frame's full height.
void drawEdges(toolkit::Canvas& page, const SurfaceMapping& mapping, int slotNumber,
               const std::array<Real, EdgeCount>& edges) {
    const int nameY = slotNumber == 1 ? PrintedPage::Slot1EdgeNameY : PrintedPage::Slot2EdgeNameY;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        // Every edge gets its line, even one outside the window or at 0 eV (left of the frame).
        const int x = mapping.worldToPixelF1(edges[k], 0).x;
        page.moveTo(x, PageSurfaceFrame.YTopRow);
        page.lineTo(x, PageSurfaceFrame.YOrigin);
        page.font.size = PrintedPage::TextFontSize;
        page.textOut(x + PrintedPage::EdgeNameDx, nameY, EdgeNames[k]);
    }
}

} // namespace

bool printableWindow(const PlotRange& range) {
    const std::array<Real, 6> bounds = {range.EnergyMin, range.EnergyMax, range.F1Min,
                                        range.F1Max,     range.F2Min,     range.F2Max};
    // The scale tests below see the factor bounds only through yBottomOf and yTopOf, so each bound
    // is tested by itself first.
    if (!std::all_of(bounds.begin(), bounds.end(), [](Real v) { return std::isfinite(v); })) {
        return false;
    }
    const SurfaceFrame& frame = PageSurfaceFrame;
    return mappableOnto(range.EnergyMin, range.EnergyMax, frame.XRight - frame.XOrigin) &&
           mappableOnto(yBottomOf(range), yTopOf(range), frame.YOrigin - frame.YTopRow);
}

void drawPrintedDiagram(toolkit::Canvas& page, const ProgramState& state) {
    const PlotRange& range = state.Plot;
    const SurfaceMapping mapping = pageSurfaceMapping(range);
    // Only slots 1 and 2 can be drawn. A count of 0 or less still prints the frame, banner and
    // axes, but no title or curves.
    const int selectionCount = std::clamp(state.selection.SelectionCount, 0, 2);

    page.pen = toolkit::Pen{palette::Black, PrintedPage::PenWidth, toolkit::PenStyle::Solid};
    page.brush = toolkit::Brush{palette::White, true};
    page.font = toolkit::Font{PrintedPage::FontName, PrintedPage::LabelFontSize, palette::Black};

    const SurfaceFrame& frame = PageSurfaceFrame;
    // Filled white, so it must precede everything drawn inside the frame.
    page.rectangle(frame.XOrigin, frame.YTopRow, frame.XRight, frame.YOrigin);

    if (selectionCount > 0) {
        page.font.size = PrintedPage::TitleFontSize;
        page.textOut(selectionCount == 2 ? PrintedPage::TitleXTwoElements
                                         : PrintedPage::TitleXOneElement,
                     PrintedPage::TitleY, diagramTitle(state));
    }
    page.font.size = PrintedPage::TextFontSize;
    page.textOut(PrintedPage::BannerX, PrintedPage::BannerY, PrintedPage::Banner);

    // The energy labels keep the banner's size. The mapping's energy window is PlotRange's
    // whenever the window is printable.
    const AxisLayout axes = pageAxisLayout(mapping);
    drawEnergyAxis(page, mapping, axes, mapping.EnergyMin, 0, mapping.EnergyMax);
    // Both factors share this axis: f' supplies its lower limit and f'' its upper one.
    drawFactorAxis(page, mapping, axes, range.F1Min, range.F2Max);

    // Only the row is used here; the unit labels follow the zero line up or down when the factor
    // range changes.
    const int zeroRow = mapping.worldToPixelF1(mapping.EnergyMax, 0).y;
    page.font.size = PrintedPage::UnitFontSize;
    page.textOut(PrintedPage::UnitX, zeroRow + PrintedPage::EnergyUnitDy, "Ev");
    page.textOut(PrintedPage::UnitX, zeroRow + PrintedPage::WavelengthUnitDy, AngstromSign);
    page.font.size = PrintedPage::TextFontSize;

    for (int slotNumber = 1; slotNumber <= selectionCount; ++slotNumber) {
        const CurveSlot& slot = state.Curves.slot(slotNumber);
        const auto& edges = state.Edges.slot(slotNumber);
        // drawCurve and drawEdges set no colour of their own, so pen and font must both be
        // switched before they run.
        page.pen.colour = palette::slotCurveColour(slotNumber);
        page.font.colour = palette::slotCurveColour(slotNumber);
        const std::vector<CurveStep> steps =
            walkCurve(slot, mapping.EnergyMin, mapping.EnergyMax, edges);
        drawCurve(page, mapping, slot, steps, slot.F1, PrintedF1Label);
        drawCurve(page, mapping, slot, steps, slot.F2, PrintedF2Label);
        drawEdges(page, mapping, slotNumber, edges);
    }

    // Puts the font's size and colour back to their starting values; the pen keeps the last slot's
    // colour.
    page.font.size = PrintedPage::LabelFontSize;
    page.font.colour = palette::Black;
}

} // namespace vortela
