#include "plot/Axes.h"

#include "data/NumberText.h"
#include "plot/Palette.h"

#include <algorithm>
#include <cmath>

namespace vortela {

Real EnergyAxisStep(Real span) {
    if (span <= 10000) {
        return 1000;
    }
    if (span <= 20000) {
        return 5000;
    }
    return 10000;
}

std::vector<EnergyTick> EnergyAxisTicks(Real from, Real to) {
    std::vector<EnergyTick> ticks;
    if (!std::isfinite(from) || !std::isfinite(to)) {
        return ticks;
    }
    const Real step = EnergyAxisStep(std::fabs(to - from));
    Real tick = RoundHalfEven(from / step) * step;
    if (tick < from) {
        tick += step;
    }
    // The count bound also ends the loop where the step is lost in the magnitude of the ticks.
    for (int count = 0; tick <= to && count < MaxEnergyTicks; ++count, tick += step) {
        ticks.push_back({tick, FormatFixed(tick, 5, 0),
                         tick > 0 ? FormatFixed(12398 / tick, 7, 4) : std::string()});
    }
    return ticks;
}

FactorAxisStep FactorAxisStepFor(long long n) {
    const auto capped = [](long long ticks) {
        return static_cast<int>(std::min<long long>(ticks, MaxFactorTicks));
    };
    if (n <= 1) {
        return {0.1, 20};
    }
    if (n <= 10) {
        return {1, 10};
    }
    if (n <= 20) {
        return {2, capped(n / 2)};
    }
    return {5, capped(n / 5)};
}

long long FactorAxisSpan(Real bottom, Real top) {
    const Real span = top - bottom;
    if (std::isnan(span)) {
        return 0;
    }
    // Far beyond the span where the tick count reaches its cap.
    constexpr Real limit = 1e9;
    return static_cast<long long>(RoundHalfEven(std::clamp(span, -limit, limit)));
}

std::vector<FactorTick> FactorAxisTicks(Real bottom, Real top) {
    const FactorAxisStep row = FactorAxisStepFor(FactorAxisSpan(bottom, top));
    const int decimals = row.Step < 1 ? 1 : 0;
    std::vector<FactorTick> ticks;
    for (int k = 1; k <= row.TicksPerDirection; ++k) {
        const Real value = k * row.Step;
        if (value > top) {
            break;
        }
        ticks.push_back({value, FormatFixed(value, 3, decimals), true});
    }
    for (int k = 1; k <= row.TicksPerDirection; ++k) {
        const Real value = -k * row.Step;
        if (value < bottom) {
            break;
        }
        ticks.push_back({value, FormatFixed(value, 3, decimals), false});
    }
    return ticks;
}

AxisLayout MainAxisLayout() {
    AxisLayout layout;
    layout.SetsEnergyFontSize = true;
    layout.EnergyLabelOffset = {-20, 5};
    layout.WavelengthLabelOffset = {-25, -20};
    layout.FactorLabelX = 2;
    layout.FactorLabelDy = -7;
    layout.SplitScales = true;
    return layout;
}

AxisLayout PageAxisLayout(const SurfaceMapping& mapping) {
    AxisLayout layout;
    layout.EnergyLabelOffset = {-60, 30};
    layout.WavelengthLabelOffset = {-70, -80};
    layout.FactorLabelX = mapping.XOrigin - 60;
    layout.FactorLabelDy = -20;
    return layout;
}

AxisLayout DifferencesAxisLayout() {
    AxisLayout layout;
    layout.FactorLabelX = 2;
    layout.FactorLabelDy = -7;
    layout.BlackFirst = true;
    return layout;
}

void draw_energy_axis(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                      const AxisLayout& layout, Real energyFrom, Real level, Real energyTo) {
    if (layout.SetsEnergyFontSize) {
        canvas.font.size = AxisFontSize;
    }
    const toolkit::Point start = mapping.world_to_pixel_f1(energyFrom, level);
    const toolkit::Point end = mapping.world_to_pixel_f1(energyTo, level);
    canvas.MoveTo(start.x, start.y);
    canvas.LineTo(end.x, end.y);
    for (const EnergyTick& tick : EnergyAxisTicks(energyFrom, energyTo)) {
        const toolkit::Point at = mapping.world_to_pixel_f1(tick.Energy, level);
        canvas.MoveTo(at.x, at.y - EnergyTickHalfLength);
        canvas.LineTo(at.x, at.y + EnergyTickHalfLength);
        canvas.TextOut(at.x + layout.EnergyLabelOffset.x, at.y + layout.EnergyLabelOffset.y,
                       tick.EnergyLabel);
        canvas.TextOut(at.x + layout.WavelengthLabelOffset.x, at.y + layout.WavelengthLabelOffset.y,
                       tick.WavelengthLabel);
    }
}

void draw_factor_axis(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                      const AxisLayout& layout, Real bottom, Real top) {
    if (layout.BlackFirst) {
        canvas.pen.colour = palette::Black;
        canvas.font.colour = palette::Black;
    }
    const Real axisEnergy = mapping.EnergyMin;
    const Real tickEnd = axisEnergy + FactorTickFraction * (mapping.EnergyMax - mapping.EnergyMin);
    const toolkit::Point start = mapping.world_to_pixel_f1(axisEnergy, bottom);
    const toolkit::Point end = mapping.world_to_pixel_f1(axisEnergy, top);
    canvas.MoveTo(start.x, start.y);
    canvas.LineTo(end.x, end.y);
    canvas.font.size = AxisFontSize;
    for (const FactorTick& tick : FactorAxisTicks(bottom, top)) {
        const Real scale = tick.Upward && layout.SplitScales ? mapping.YScaleF2 : mapping.YScaleF1;
        const toolkit::Point from = mapping.world_to_pixel(axisEnergy, tick.Value, scale);
        const toolkit::Point to = mapping.world_to_pixel(tickEnd, tick.Value, scale);
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
        canvas.TextOut(layout.FactorLabelX, to.y + layout.FactorLabelDy, tick.Label);
    }
}

} // namespace vortela
