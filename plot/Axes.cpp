/*
 * Graduates and draws the energy and factor axes of a diagram. One half turns a numeric range into
 * a step and then a list of ticks with finished labels; the drawing half walks that list, maps
 * each value to pixels through the SurfaceMapping and places the labels by the AxisLayout. What
 * differs between surfaces sits in the layout, so the drawing code is common to them. Drawing can
 * leave the canvas's font or pen changed, and nothing here restores them.
 */
#include "plot/Axes.h"

#include "data/NumberText.h"
#include "plot/Palette.h"

#include <algorithm>
#include <cmath>

namespace vortela {

Real energyAxisStep(Real span) {
    // Each limit belongs to the finer step: a span of exactly 10000 gives 1000, one of 10001 gives
    // 5000.
    if (span <= 10000) {
        return 1000;
    }
    if (span <= 20000) {
        return 5000;
    }
    return 10000;
}

std::vector<EnergyTick> energyAxisTicks(Real from, Real to) {
    std::vector<EnergyTick> ticks;
    if (!std::isfinite(from) || !std::isfinite(to)) {
        return ticks;
    }
    // The absolute span keeps the step positive for a reversed range, which then gets no ticks
    // because its first one already lies above `to`.
    const Real step = energyAxisStep(std::fabs(to - from));
    // From 12400 to 15000 the step is 1000: 12.4 rounds to 12, 12000 lies before the window, so
    // the first tick is 13000.
    Real tick = roundHalfEven(from / step) * step;
    if (tick < from) {
        tick += step;
    }
    // The count bound also ends the loop where the step is lost in the magnitude of the ticks.
    for (int count = 0; tick <= to && count < MaxEnergyTicks; ++count, tick += step) {
        ticks.push_back({tick, formatFixed(tick, 5, 0),
                         tick > 0 ? formatFixed(12398 / tick, 7, 4) : std::string()});
    }
    return ticks;
}

FactorAxisStep factorAxisStepFor(long long n) {
    const auto capped = [](long long ticks) {
        // The minimum is taken before narrowing, so a huge span cannot overflow the int.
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
    // Integer division drops the remainder: n = 23 gives 4 ticks of 5, reaching 20.
    return {5, capped(n / 5)};
}

long long factorAxisSpan(Real bottom, Real top) {
    const Real span = top - bottom;
    // NaN, as from two infinite bounds of the same sign, must be caught here: clamp would pass it
    // through, and converting it to an integer is undefined.
    if (std::isnan(span)) {
        return 0;
    }
    // Far beyond the span where the tick count reaches its cap.
    constexpr Real limit = 1e9;
    return static_cast<long long>(roundHalfEven(std::clamp(span, -limit, limit)));
}

std::vector<FactorTick> factorAxisTicks(Real bottom, Real top) {
    const FactorAxisStep row = factorAxisStepFor(factorAxisSpan(bottom, top));
    const int decimals = row.Step < 1 ? 1 : 0;
    std::vector<FactorTick> ticks;
    for (int k = 1; k <= row.TicksPerDirection; ++k) {
        // Multiplying by k keeps the rounding error of 0.1 from adding up. From −7 to 4 the span
        // 11 gives step 2 and at most 5 ticks each way: 2 and 4 here, then −2, −4 and −6 below.
        const Real value = k * row.Step;
        if (value > top) {
            break;
        }
        ticks.push_back({value, formatFixed(value, 3, decimals), true});
    }
    for (int k = 1; k <= row.TicksPerDirection; ++k) {
        const Real value = -k * row.Step;
        if (value < bottom) {
            break;
        }
        ticks.push_back({value, formatFixed(value, 3, decimals), false});
    }
    return ticks;
}

AxisLayout mainAxisLayout() {
    AxisLayout layout;
    layout.SetsEnergyFontSize = true;
    layout.EnergyLabelOffset = {-20, 5};
    layout.WavelengthLabelOffset = {-25, -20};
    layout.FactorLabelX = 2;
    layout.FactorLabelDy = -7;
    layout.SplitScales = true;
    return layout;
}

AxisLayout pageAxisLayout(const SurfaceMapping& mapping) {
    AxisLayout layout;
    layout.EnergyLabelOffset = {-60, 30};
    layout.WavelengthLabelOffset = {-70, -80};
    layout.FactorLabelX = mapping.XOrigin - 60;
    layout.FactorLabelDy = -20;
    return layout;
}

AxisLayout differencesAxisLayout() {
    AxisLayout layout;
    layout.FactorLabelX = 2;
    layout.FactorLabelDy = -7;
    layout.BlackFirst = true;
    return layout;
}

void drawEnergyAxis(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                    const AxisLayout& layout, Real energyFrom, Real level, Real energyTo) {
    if (layout.SetsEnergyFontSize) {
        // Set before any label is measured or drawn; otherwise the labels take the size the canvas
        // already has.
        canvas.font.size = AxisFontSize;
    }
    const toolkit::Point start = mapping.worldToPixelF1(energyFrom, level);
    const toolkit::Point end = mapping.worldToPixelF1(energyTo, level);
    canvas.moveTo(start.x, start.y);
    canvas.lineTo(end.x, end.y);
    for (const EnergyTick& tick : energyAxisTicks(energyFrom, energyTo)) {
        const toolkit::Point at = mapping.worldToPixelF1(tick.Energy, level);
        canvas.moveTo(at.x, at.y - EnergyTickHalfLength);
        canvas.lineTo(at.x, at.y + EnergyTickHalfLength);
        const auto labelX = [&](int offset, const std::string& label) {
            const int x = at.x + offset;
            if (layout.LabelsEndBefore <= 0) {
                return x;
            }
            // With LabelsEndBefore 600 and a label 40 wide, a start at 580 moves back to 560,
            // while one at 500 stays.
            return std::min(x, layout.LabelsEndBefore - canvas.textWidth(label));
        };
        canvas.textOut(labelX(layout.EnergyLabelOffset.x, tick.EnergyLabel),
                       at.y + layout.EnergyLabelOffset.y, tick.EnergyLabel);
        canvas.textOut(labelX(layout.WavelengthLabelOffset.x, tick.WavelengthLabel),
                       at.y + layout.WavelengthLabelOffset.y, tick.WavelengthLabel);
    }
}

void drawFactorAxis(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                    const AxisLayout& layout, Real bottom, Real top) {
    if (layout.BlackFirst) {
        canvas.pen.colour = palette::Black;
        canvas.font.colour = palette::Black;
    }
    const Real axisEnergy = mapping.EnergyMin;
    // The mark's length is reckoned in eV, so it follows the window: 8000 to 12000 eV gives a mark
    // of 20 eV.
    const Real tickEnd = axisEnergy + FactorTickFraction * (mapping.EnergyMax - mapping.EnergyMin);
    const toolkit::Point start = mapping.worldToPixelF1(axisEnergy, bottom);
    const toolkit::Point end = mapping.worldToPixelF1(axisEnergy, top);
    canvas.moveTo(start.x, start.y);
    canvas.lineTo(end.x, end.y);
    canvas.font.size = AxisFontSize;
    for (const FactorTick& tick : factorAxisTicks(bottom, top)) {
        // With split scales the same distance from 0 can cover different pixel heights above and
        // below, so the scale is chosen per tick.
        const Real scale = tick.Upward && layout.SplitScales ? mapping.YScaleF2 : mapping.YScaleF1;
        const toolkit::Point from = mapping.worldToPixel(axisEnergy, tick.Value, scale);
        const toolkit::Point to = mapping.worldToPixel(tickEnd, tick.Value, scale);
        canvas.moveTo(from.x, from.y);
        canvas.lineTo(to.x, to.y);
        canvas.textOut(layout.FactorLabelX, to.y + layout.FactorLabelDy, tick.Label);
    }
}

} // namespace vortela
