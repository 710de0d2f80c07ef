#include "output/DifferencesDrawing.h"

#include "plot/Axes.h"
#include "plot/Palette.h"
#include "plot/SurfaceMapping.h"

#include <algorithm>
#include <cstddef>

namespace vortela {

namespace {

void drawPolyline(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                  const GridValues& energies, const GridValues& values) {
    const toolkit::Point start = mapping.worldToPixelF1(energies[0], values[0]);
    canvas.moveTo(start.x, start.y);
    for (std::size_t g = 0; g < energies.size(); ++g) {
        const toolkit::Point to = mapping.worldToPixelF1(energies[g], values[g]);
        canvas.lineTo(to.x, to.y);
    }
}

} // namespace

std::string differencesLegend(const std::string& symbol1, const std::string& symbol2) {
    return "Green: f'(" + symbol2 + ")- f'(" + symbol1 + ")  Maroon: f\"  (" + symbol2 + ")- f\"(" +
           symbol1 + ")";
}

void clearDifferencesImage(toolkit::Canvas& canvas, int imageWidth, int imageHeight) {
    canvas.brush = toolkit::Brush{palette::White, true};
    canvas.rectangle(0, 0, imageWidth, imageHeight);
}

void drawDifferences(toolkit::Canvas& canvas, int imageWidth, int imageHeight, int formWidth,
                     const ProgramState& state, const DifferenceGrid& grid) {
    const Real energyMin = state.Plot.EnergyMin;
    const Real energyMax = state.Plot.EnergyMax;
    // Equal extremes (no point in the window, or identical curves) and a zero-width energy
    // window are widened around their value by the mapping, so nothing divides by zero.
    const SurfaceMapping mapping = differencesSurfaceMapping(
        imageWidth, imageHeight, energyMin, energyMax, grid.DeltaMin, grid.DeltaMax);

    // Before any font is set: the legend keeps whatever the canvas holds.
    const std::string legend =
        differencesLegend(state.Curves.slot(1).name(), state.Curves.slot(2).name());
    const int legendLeft = formWidth / 2 - DifferencesLegendLeftOfMiddle;
    canvas.textOut(legendLeft, DifferencesLegendRow, legend);
    const toolkit::Rect legendBox{legendLeft, DifferencesLegendRow, canvas.penPos().x,
                                  DifferencesLegendRow + canvas.textHeight(legend)};

    canvas.pen.width = 1;
    canvas.pen.style = toolkit::PenStyle::Solid;
    canvas.font.size = AxisFontSize;
    drawFactorAxis(canvas, mapping, differencesAxisLayout(), grid.DeltaMin, grid.DeltaMax);

    canvas.pen.colour = palette::DifferenceF1Green;
    canvas.font.colour = palette::DifferenceF1Green;
    drawPolyline(canvas, mapping, grid.Energy, grid.DeltaF1);

    canvas.pen.colour = palette::DifferenceF2Maroon;
    canvas.font.colour = palette::DifferenceF2Maroon;
    drawPolyline(canvas, mapping, grid.Energy, grid.DeltaF2);

    canvas.pen.colour = palette::DifferenceF1Green;
    const toolkit::Point zeroFrom = mapping.worldToPixelF1(energyMin, 0);
    const toolkit::Point zeroTo = mapping.worldToPixelF1(energyMax, 0);
    canvas.moveTo(zeroFrom.x, zeroFrom.y);
    // A zero line on the legend's rows passes it by, on either side.
    if (zeroFrom.y >= legendBox.top && zeroFrom.y < legendBox.bottom &&
        zeroFrom.x < legendBox.right && zeroTo.x >= legendBox.left) {
        if (zeroFrom.x < legendBox.left) {
            canvas.lineTo(legendBox.left, zeroFrom.y); // its end pixel is left out
        }
        canvas.moveTo(std::max(zeroFrom.x, legendBox.right), zeroTo.y);
    }
    canvas.lineTo(zeroTo.x, zeroTo.y);
}

} // namespace vortela
