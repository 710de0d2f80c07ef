#pragma once

#include "data/PlotRange.h"
#include "data/Real.h"
#include "toolkit/canvas/Canvas.h"

namespace vortela {

/// Mapped positions are clamped to ±PixelLimit before they become integers. Far beyond any
/// surface, yet small enough that label offsets and tick lengths added to it stay in range.
inline constexpr int PixelLimit = 1 << 28;

/// Where a position that is not a number lands: far left of and above every surface.
inline constexpr int OffSurfacePixel = -PixelLimit;

/// value rounded to the nearest integer, ties to the even one; independent of the
/// floating-point rounding mode. Non-finite values come back unchanged.
Real roundHalfEven(Real value);

/// A mapped position as a pixel coordinate: rounded half to even, clamped to ±PixelLimit,
/// OffSurfacePixel for NaN. Never undefined, whatever the input.
int toPixel(Real position);

/// What a pixel shows: the energy and the f' and f'' readings, unrounded.
struct WorldReading {
    Real Energy = 0;
    Real F1 = 0;
    Real F2 = 0;
};

/// The pixel frame of a plot: the columns of the lowest and highest energy, the rows of the
/// top and bottom world values.
struct SurfaceFrame {
    int XOrigin = 0;
    int XRight = 0;
    int YTopRow = 0;
    int YOrigin = 0;
};

/// The linear world-to-pixel mapping of one drawing surface.
///
/// A fresh mapping has scales 1 and a zero frame, as the main window has before its first
/// drawing. The factories below never produce a zero, negative or non-finite scale.
struct SurfaceMapping {
    int XOrigin = 0;     // column of EnergyMin
    int XRight = 0;      // column of EnergyMax
    int YTopRow = 0;     // row of Top
    int YOrigin = 0;     // row of Bottom
    Real XScale = 1.0;   // pixels per eV
    Real YScaleF1 = 1.0; // pixels per electron for f'; the only vertical scale off screen
    Real YScaleF2 = 1.0; // pixels per electron for f'' (main diagram, equal to YScaleF1)
    Real EnergyMin = 0;  // world energy at XOrigin
    Real EnergyMax = 0;  // world energy at XRight
    Real Bottom = 0;     // world value at YOrigin
    Real Top = 0;        // world value at YTopRow

    /// The pixel of (energy, value) with the given vertical scale.
    toolkit::Point worldToPixel(Real energy, Real value, Real scale) const;
    /// The pixel of (energy, value) with the f' scale.
    toolkit::Point worldToPixelF1(Real energy, Real value) const {
        return worldToPixel(energy, value, YScaleF1);
    }
    /// The pixel of (energy, value) with the f'' scale.
    toolkit::Point worldToPixelF2(Real energy, Real value) const {
        return worldToPixel(energy, value, YScaleF2);
    }
    /// The world values under the pixel (x, y), unrounded.
    WorldReading pixelToWorld(int x, int y) const;
};

/// How plot_step reaches a point.
enum class StepMode { Move, Line };

/// Maps (energy, value) with the given vertical scale and moves the canvas's position there
/// or draws a line to it.
void plotStep(toolkit::Canvas& canvas, const SurfaceMapping& mapping, StepMode mode, Real energy,
              Real value, Real scale);

/// A world interval, low to high.
struct WorldSpan {
    Real Low = 0;
    Real High = 0;
};

/// The interval a frame of `pixels` pixels shows for [low, high]: the interval itself when its
/// scale is a finite positive number; otherwise (zero, reversed, non-finite or vanishingly
/// small span) one widened symmetrically around its centre by max(1, 0.5 % of |centre|) each
/// way, so that a single point or equal values still draw in the middle of the frame. A
/// non-finite bound is replaced by the other one, or by 0 when both are.
WorldSpan mappableSpan(Real low, Real high, int pixels);

/// A mapping of the frame onto the energy window and the vertical world window, both made
/// mappable; YScaleF2 equals YScaleF1. A frame narrower or lower than one pixel counts as one.
SurfaceMapping makeSurfaceMapping(SurfaceFrame frame, Real energyMin, Real energyMax, Real bottom,
                                  Real top);

/// The top of the common vertical window: the larger of F1Max and F2Max.
Real yTopOf(const PlotRange& range);
/// The bottom of the common vertical window: the smaller of F1Min and F2Min.
Real yBottomOf(const PlotRange& range);

/// The main diagram's frame on a width × height image: columns 20 to width − 1, rows 10 to
/// height (one below the last visible row).
SurfaceFrame mainSurfaceFrame(int width, int height);
/// The printed page's fixed frame in printer dots.
inline constexpr SurfaceFrame PageSurfaceFrame{117, 3294, 117, 2340};

/// The main diagram's mapping of the window from YBottom to YTop.
SurfaceMapping mainSurfaceMapping(int width, int height, const PlotRange& range);
/// The printed page's mapping of the window from YBottom to YTop.
SurfaceMapping pageSurfaceMapping(const PlotRange& range);
/// The Differences window's mapping: laid out as the main diagram, from deltaMin to deltaMax.
SurfaceMapping differencesSurfaceMapping(int width, int height, Real energyMin, Real energyMax,
                                         Real deltaMin, Real deltaMax);

} // namespace vortela
