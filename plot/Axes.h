#pragma once

#include "data/Real.h"
#include "plot/SurfaceMapping.h"
#include "toolkit/canvas/Canvas.h"

#include <string>
#include <vector>

namespace vortela {

/// The graduation step of an energy axis spanning `span` eV: 1000 up to 10000 eV, 5000 up to
/// 20000 eV, 10000 above.
Real energyAxisStep(Real span);

/// More energy ticks than this would cover every column of the widest surface (the printed
/// page) several times over; a window that asks for more is graduated no further.
inline constexpr int MaxEnergyTicks = 4096;

struct EnergyTick {
    Real Energy = 0;
    std::string EnergyLabel;     // the energy, 0 decimals, width 5
    std::string WavelengthLabel; // 12398 / energy, 4 decimals, width 7; empty at 0 eV or below
};

/// The ticks of an energy axis from `from` to `to`: multiples of the step starting at the one
/// nearest to `from` (ties to even), one step further when that lies below `from`, while they
/// do not pass `to`. At most MaxEnergyTicks; none when a bound is not finite.
std::vector<EnergyTick> energyAxisTicks(Real from, Real to);

/// Graduation of a factor axis: the step and the most ticks drawn in each direction from 0.
struct FactorAxisStep {
    Real Step = 1;
    int TicksPerDirection = 0;
};

/// More factor ticks than this per direction could not be told apart on any surface.
inline constexpr int MaxFactorTicks = 1000;

/// The step row for a rounded vertical span n: 0.1 × 20 up to 1, 1 × 10 up to 10,
/// 2 × (n div 2) from 11 to 20 (20 continues the row above it: step 2, 10 ticks),
/// 5 × (n div 5) from 21, with the tick count capped at MaxFactorTicks.
FactorAxisStep factorAxisStepFor(long long n);

/// The rounded span of a factor axis from bottom to top, ties to even; spans beyond the table's
/// reach (or not a number) are held to a bounded value.
long long factorAxisSpan(Real bottom, Real top);

struct FactorTick {
    Real Value = 0;
    std::string Label; // 1 decimal when the step is below 1, else 0; width 3
    bool Upward = true;
};

/// The ticks of a factor axis from bottom to top: first upwards from +step while not above
/// top, then downwards from −step while not below bottom; 0 is never a tick.
std::vector<FactorTick> factorAxisTicks(Real bottom, Real top);

/// Where a surface puts its axis labels, relative to the tick's pixel (X, Y).
struct AxisLayout {
    bool SetsEnergyFontSize = false; // the energy axis sets font size 8 itself
    toolkit::Point EnergyLabelOffset;
    toolkit::Point WavelengthLabelOffset;
    int FactorLabelX = 0;     // an absolute column
    int FactorLabelDy = 0;    // row offset from the tick
    bool BlackFirst = false;  // the factor axis sets pen and font black first
    bool SplitScales = false; // upward factor ticks use the f'' scale (main diagram)
    /// The column after the picture's last one: energy and wavelength labels that would pass
    /// it are moved left to end there. 0 leaves every label at its offset.
    int LabelsEndBefore = 0;
};

/// Main diagram: energy label (X − 20, Y + 5), wavelength (X − 25, Y − 20), factor (2, Y − 7).
AxisLayout mainAxisLayout();
/// Printed page: energy (X − 60, Y + 30), wavelength (X − 70, Y − 80), factor (XOrigin − 60,
/// Y − 20); the energy labels take the caller's font size.
AxisLayout pageAxisLayout(const SurfaceMapping& mapping);
/// Differences window: factor labels at (2, Y − 7), pen and font black first.
AxisLayout differencesAxisLayout();

/// Font size of axis labels wherever the axes set one.
inline constexpr int AxisFontSize = 8;
/// Half the length of an energy tick mark, in pixels.
inline constexpr int EnergyTickHalfLength = 5;
/// A factor tick's length as a part of the energy window.
inline constexpr Real FactorTickFraction = 0.005;

/// Draws the energy axis at the factor value `level` from energyFrom to energyTo with the f'
/// scale: the line, then per tick its mark and its energy and wavelength labels.
void drawEnergyAxis(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                    const AxisLayout& layout, Real energyFrom, Real level, Real energyTo);

/// Draws the factor axis at the mapping's EnergyMin from bottom to top: the line with the f'
/// scale, font size 8, then the upward ticks and the downward ticks, each with its label.
void drawFactorAxis(toolkit::Canvas& canvas, const SurfaceMapping& mapping,
                    const AxisLayout& layout, Real bottom, Real top);

} // namespace vortela
