/*
 * Converts between world values and pixels and builds the mappings for the main diagram, the
 * printed page and the Differences window. Each factory picks a frame and hands it to
 * makeSurfaceMapping, which repairs unusable spans before it divides by them. Rows grow downward
 * while values grow upward, so vertical positions are subtracted from YOrigin. The way to pixels
 * rounds and clamps but the way back does not, so a round trip need not return the same value.
 */
#include "plot/SurfaceMapping.h"

#include <algorithm>
#include <cmath>

namespace vortela {

Real roundHalfEven(Real value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const Real below = std::floor(value);
    const Real fraction = value - below;
    if (fraction < 0.5) {
        return below;
    }
    if (fraction > 0.5) {
        return below + 1;
    }
    // The tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

int toPixel(Real position) {
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(position)) {
        return OffSurfacePixel;
    }
    constexpr Real limit = PixelLimit;
    return static_cast<int>(roundHalfEven(std::clamp(position, -limit, limit)));
}

toolkit::Point SurfaceMapping::worldToPixel(Real energy, Real value, Real scale) const {
    return {toPixel((energy - EnergyMin) * XScale + XOrigin),
            toPixel(YOrigin - (value - Bottom) * scale)};
}

WorldReading SurfaceMapping::pixelToWorld(int x, int y) const {
    // Converting before subtracting keeps extreme pixel values from overflowing an int.
    const Real rise = static_cast<Real>(YOrigin) - y;
    return {(static_cast<Real>(x) - XOrigin) / XScale + EnergyMin, rise / YScaleF1 + Bottom,
            rise / YScaleF2 + Bottom};
}

void plotStep(toolkit::Canvas& canvas, const SurfaceMapping& mapping, StepMode mode, Real energy,
              Real value, Real scale) {
    const toolkit::Point at = mapping.worldToPixel(energy, value, scale);
    if (mode == StepMode::Line) {
        canvas.lineTo(at.x, at.y);
    } else {
        canvas.moveTo(at.x, at.y);
    }
}

namespace {

// A zero span gives an infinite or NaN scale, a reversed one a negative scale, and a span that
// overflows gives 0; all of them fail here.
bool usableScale(Real scale) {
    return std::isfinite(scale) && scale > 0;
}

int atLeastOnePixel(int pixels) {
    return std::max(pixels, 1);
}

} // namespace

WorldSpan mappableSpan(Real low, Real high, int pixels) {
    if (std::isfinite(low) && std::isfinite(high) &&
        usableScale(atLeastOnePixel(pixels) / (high - low))) {
        return {low, high};
    }
    Real centre = 0;
    if (std::isfinite(low) && std::isfinite(high)) {
        centre = low / 2 + high / 2; // halves first: the sum of two huge bounds could overflow
    } else if (std::isfinite(low)) {
        centre = low;
    } else if (std::isfinite(high)) {
        centre = high;
    }
    // Two bounds of 7000 give a half width of 35 and the span 6965 to 7035; two bounds of 100 give
    // 99 to 101.
    const Real half = std::max(1.0, 0.005 * std::fabs(centre));
    return {centre - half, centre + half};
}

SurfaceMapping makeSurfaceMapping(SurfaceFrame frame, Real energyMin, Real energyMax, Real bottom,
                                  Real top) {
    // The same counts serve the span test and the scales below, so an accepted span gets exactly
    // the scale that was tested.
    const int columns = atLeastOnePixel(frame.XRight - frame.XOrigin);
    const int rows = atLeastOnePixel(frame.YOrigin - frame.YTopRow);
    const WorldSpan energy = mappableSpan(energyMin, energyMax, columns);
    const WorldSpan vertical = mappableSpan(bottom, top, rows);

    SurfaceMapping mapping;
    mapping.XOrigin = frame.XOrigin;
    mapping.XRight = frame.XRight;
    mapping.YTopRow = frame.YTopRow;
    mapping.YOrigin = frame.YOrigin;
    mapping.EnergyMin = energy.Low;
    mapping.EnergyMax = energy.High;
    mapping.Bottom = vertical.Low;
    mapping.Top = vertical.High;
    mapping.XScale = columns / (energy.High - energy.Low);
    mapping.YScaleF1 = rows / (vertical.High - vertical.Low);
    mapping.YScaleF2 = mapping.YScaleF1;
    return mapping;
}

Real yTopOf(const PlotRange& range) {
    return std::max(range.F1Max, range.F2Max);
}

Real yBottomOf(const PlotRange& range) {
    return std::min(range.F1Min, range.F2Min);
}

SurfaceFrame mainSurfaceFrame(int width, int height) {
    return {20, width - 1, 10, height};
}

SurfaceMapping mainSurfaceMapping(int width, int height, const PlotRange& range) {
    return makeSurfaceMapping(mainSurfaceFrame(width, height), range.EnergyMin, range.EnergyMax,
                              yBottomOf(range), yTopOf(range));
}

// The frame is constant, so the page's layout depends on the range alone and not on a window's
// size.
SurfaceMapping pageSurfaceMapping(const PlotRange& range) {
    return makeSurfaceMapping(PageSurfaceFrame, range.EnergyMin, range.EnergyMax, yBottomOf(range),
                              yTopOf(range));
}

// With equal sizes and energy limits, an energy falls in the same column here as in the main
// diagram.
SurfaceMapping differencesSurfaceMapping(int width, int height, Real energyMin, Real energyMax,
                                         Real deltaMin, Real deltaMax) {
    return makeSurfaceMapping(mainSurfaceFrame(width, height), energyMin, energyMax, deltaMin,
                              deltaMax);
}

} // namespace vortela
