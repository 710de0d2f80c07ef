#include "plot/SurfaceMapping.h"

#include <algorithm>
#include <cmath>

namespace vortela {

Real RoundHalfEven(Real value) {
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
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

int ToPixel(Real position) {
    if (std::isnan(position)) {
        return OffSurfacePixel;
    }
    constexpr Real limit = PixelLimit;
    return static_cast<int>(RoundHalfEven(std::clamp(position, -limit, limit)));
}

toolkit::Point SurfaceMapping::world_to_pixel(Real energy, Real value, Real scale) const {
    return {ToPixel((energy - EnergyMin) * XScale + XOrigin),
            ToPixel(YOrigin - (value - Bottom) * scale)};
}

WorldReading SurfaceMapping::pixel_to_world(int x, int y) const {
    const Real rise = static_cast<Real>(YOrigin) - y;
    return {(static_cast<Real>(x) - XOrigin) / XScale + EnergyMin, rise / YScaleF1 + Bottom,
            rise / YScaleF2 + Bottom};
}

void plot_step(toolkit::Canvas& canvas, const SurfaceMapping& mapping, StepMode mode, Real energy,
               Real value, Real scale) {
    const toolkit::Point at = mapping.world_to_pixel(energy, value, scale);
    if (mode == StepMode::Line) {
        canvas.LineTo(at.x, at.y);
    } else {
        canvas.MoveTo(at.x, at.y);
    }
}

namespace {

bool UsableScale(Real scale) {
    return std::isfinite(scale) && scale > 0;
}

int AtLeastOnePixel(int pixels) {
    return std::max(pixels, 1);
}

} // namespace

WorldSpan MappableSpan(Real low, Real high, int pixels) {
    if (std::isfinite(low) && std::isfinite(high) &&
        UsableScale(AtLeastOnePixel(pixels) / (high - low))) {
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
    const Real half = std::max(1.0, 0.005 * std::fabs(centre));
    return {centre - half, centre + half};
}

SurfaceMapping MakeSurfaceMapping(SurfaceFrame frame, Real energyMin, Real energyMax, Real bottom,
                                  Real top) {
    const int columns = AtLeastOnePixel(frame.XRight - frame.XOrigin);
    const int rows = AtLeastOnePixel(frame.YOrigin - frame.YTopRow);
    const WorldSpan energy = MappableSpan(energyMin, energyMax, columns);
    const WorldSpan vertical = MappableSpan(bottom, top, rows);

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

Real YTopOf(const PlotRange& range) {
    return std::max(range.F1Max, range.F2Max);
}

Real YBottomOf(const PlotRange& range) {
    return std::min(range.F1Min, range.F2Min);
}

SurfaceFrame MainSurfaceFrame(int width, int height) {
    return {20, width - 1, 10, height};
}

SurfaceMapping MainSurfaceMapping(int width, int height, const PlotRange& range) {
    return MakeSurfaceMapping(MainSurfaceFrame(width, height), range.EnergyMin, range.EnergyMax,
                              YBottomOf(range), YTopOf(range));
}

SurfaceMapping PageSurfaceMapping(const PlotRange& range) {
    return MakeSurfaceMapping(PageSurfaceFrame, range.EnergyMin, range.EnergyMax, YBottomOf(range),
                              YTopOf(range));
}

SurfaceMapping DifferencesSurfaceMapping(int width, int height, Real energyMin, Real energyMax,
                                         Real deltaMin, Real deltaMax) {
    return MakeSurfaceMapping(MainSurfaceFrame(width, height), energyMin, energyMax, deltaMin,
                              deltaMax);
}

} // namespace vortela
