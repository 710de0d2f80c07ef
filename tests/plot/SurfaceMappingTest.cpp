/*
 * Checks how diagram values become pixels and how pixels are read back. The tests build a
 * SurfaceMapping from a window on the 1008 by 423 main image or on the printed page, send world
 * values through worldToPixelF1 and worldToPixelF2, and compare columns and rows. Later tests feed
 * windows without a usable span and positions far off the image, where scales must stay finite and
 * pixels bounded. They share constants and fullWindow, but no changing state.
 */
#include "plot/SurfaceMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vortela {
namespace {

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

// F1 reaches the lowest value, -10, and F2 the highest, 12, so the common vertical axis has to
// take one end from each factor.
PlotRange fullWindow() {
    PlotRange range;
    range.EnergyMin = 4000;
    range.EnergyMax = 40000;
    range.F1Min = -10;
    range.F1Max = 5;
    range.F2Min = 0.5;
    range.F2Max = 12;
    return range;
}

TEST(SurfaceMapping, MainDiagramCornersLandOnTheirPixels) {
    const PlotRange range = fullWindow();
    const SurfaceMapping mapping = mainSurfaceMapping(1008, 423, range);
    EXPECT_EQ(yTopOf(range), 12);
    EXPECT_EQ(yBottomOf(range), -10);
    EXPECT_EQ(mapping.worldToPixelF1(4000, yTopOf(range)), (toolkit::Point{20, 10}));
    EXPECT_EQ(mapping.worldToPixelF1(40000, yBottomOf(range)), (toolkit::Point{1007, 423}));
    EXPECT_EQ(mapping.worldToPixelF2(40000, yTopOf(range)), (toolkit::Point{1007, 10}));
    // With one scale for both factors, a height on the image stands for the same difference in
    // value on either curve.
    EXPECT_EQ(mapping.YScaleF1, mapping.YScaleF2);
}

TEST(SurfaceMapping, PrintedPageUsesItsFixedFrame) {
    const SurfaceMapping mapping = pageSurfaceMapping(fullWindow());
    EXPECT_EQ(mapping.worldToPixelF1(4000, 12), (toolkit::Point{117, 117}));
    EXPECT_EQ(mapping.worldToPixelF1(40000, -10), (toolkit::Point{3294, 2340}));
}

TEST(SurfaceMapping, RoundsHalfToEven) {
    // One pixel per two eV from column 0, one row per two electrons from row 100.
    SurfaceMapping mapping;
    mapping.XScale = 0.5;
    mapping.YScaleF1 = 0.5;
    mapping.YOrigin = 100;
    // Ties show the rule: 5 * 0.5 = 2.5 goes down to 2, while 7 * 0.5 = 3.5 goes up to 4. The
    // inputs 4.998 and 5.002 sit on either side of the first tie.
    const struct {
        Real world;
        int column;
    } cases[] = {{5, 2}, {7, 4}, {-5, -2}, {-7, -4}, {1, 0}, {3, 2}, {4.998, 2}, {5.002, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        EXPECT_EQ(mapping.worldToPixelF1(c.world, 0).x, c.column);
        // Rows grow downward, so the value is negated to get the same offset as the column.
        // YOrigin is even, which keeps a tie's even neighbour even after the addition: 102.5
        // becomes 102.
        EXPECT_EQ(mapping.worldToPixelF1(0, -c.world).y, 100 + c.column);
    }
}

TEST(SurfaceMapping, PixelToWorldInvertsWorldToPixel) {
    const SurfaceMapping mapping = mainSurfaceMapping(1008, 423, fullWindow());
    const WorldReading corner = mapping.pixelToWorld(20, 423);
    EXPECT_DOUBLE_EQ(corner.Energy, 4000);
    EXPECT_DOUBLE_EQ(corner.F1, -10);
    EXPECT_DOUBLE_EQ(corner.F2, -10);
    // (0, 0) and (1100, -40) lie outside the frame of columns 20 to 1007 and rows 10 to 423; the
    // round trip has to hold there too.
    for (const toolkit::Point pixel : {toolkit::Point{0, 0}, toolkit::Point{513, 211},
                                       toolkit::Point{1007, 10}, toolkit::Point{1100, -40}}) {
        SCOPED_TRACE(std::to_string(pixel.x) + "," + std::to_string(pixel.y));
        const WorldReading world = mapping.pixelToWorld(pixel.x, pixel.y);
        EXPECT_EQ(mapping.worldToPixelF1(world.Energy, world.F1), pixel);
        EXPECT_EQ(mapping.worldToPixelF2(world.Energy, world.F2), pixel);
    }
}

// The expected limits lie around a centre, at a distance of 1 or 0.5 % of the centre, whichever is
// larger: 8000 gives 40, 1000 gives 5, 3 gives 1. Reversed limits use their midpoint, a single
// finite limit is the centre itself, and without one the centre is 0. The tiny span counts as
// degenerate because 987 pixels divided by 1e-310 overflow a double.
TEST(SurfaceMapping, DegenerateWindowsAreWidenedAroundTheirValue) {
    const struct {
        const char* name;
        Real energyMin, energyMax, bottom, top;
        Real widenedEnergyMin, widenedEnergyMax, widenedBottom, widenedTop;
    } cases[] = {
        {"single point", 8000, 8000, 3, 3, 7960, 8040, 2, 4},
        {"equal large factors", 8000, 9000, 1000, 1000, 8000, 9000, 995, 1005},
        {"all zero", 0, 0, 0, 0, -1, 1, -1, 1},
        {"reversed energies", 9000, 7000, -1, 1, 7960, 8040, -1, 1},
        {"span too small to scale", 1e-310, 2e-310, -1, 1, -1, 1, -1, 1},
        {"not a number", NaN, 8000, NaN, NaN, 7960, 8040, -1, 1},
        {"infinite", -Inf, Inf, 2, Inf, -1, 1, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfaceMapping mapping = makeSurfaceMapping(mainSurfaceFrame(1008, 423), c.energyMin,
                                                          c.energyMax, c.bottom, c.top);
        EXPECT_DOUBLE_EQ(mapping.EnergyMin, c.widenedEnergyMin);
        EXPECT_DOUBLE_EQ(mapping.EnergyMax, c.widenedEnergyMax);
        EXPECT_DOUBLE_EQ(mapping.Bottom, c.widenedBottom);
        EXPECT_DOUBLE_EQ(mapping.Top, c.widenedTop);
        EXPECT_TRUE(std::isfinite(mapping.XScale) && mapping.XScale > 0);
        EXPECT_TRUE(std::isfinite(mapping.YScaleF1) && mapping.YScaleF1 > 0);
        const WorldReading corner = mapping.pixelToWorld(1007, 10);
        EXPECT_TRUE(std::isfinite(corner.Energy) && std::isfinite(corner.F1));
    }
}

TEST(SurfaceMapping, ASinglePointIsDrawnInTheMiddle) {
    const SurfaceMapping mapping =
        makeSurfaceMapping(mainSurfaceFrame(1008, 423), 8000, 8000, 3, 3);
    const toolkit::Point point = mapping.worldToPixelF1(8000, 3);
    // Integer division gives 513 and 216 for the true middles 513.5 and 216.5, so a tolerance of 1
    // accepts either neighbour.
    EXPECT_NEAR(point.x, (20 + 1007) / 2, 1);
    EXPECT_NEAR(point.y, (10 + 423) / 2, 1);
}

TEST(SurfaceMapping, PositionsBeyondThe32BitRangeAreClamped) {
    // A window of a thousandth of an eV, as after many nested zooms.
    const SurfaceMapping deep =
        makeSurfaceMapping(mainSurfaceFrame(1008, 423), 8000, 8000.001, -0.001, 0.001);
    // 987 columns over 0.001 eV make 987000 per eV, so 0 eV lies about 7.9e9 columns to the left,
    // more than 32 bits hold. Value 0 falls on row 216.5 and rounds to the even 216.
    const struct {
        const char* name;
        Real energy, value;
        toolkit::Point pixel;
    } cases[] = {
        {"edge at 0 eV", 0, 0, {-PixelLimit, 216}},
        {"far above, far right", 1e300, 1e300, {PixelLimit, -PixelLimit}},
        {"infinite", Inf, -Inf, {PixelLimit, PixelLimit}},
        {"not a number", NaN, NaN, {OffSurfacePixel, OffSurfacePixel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deep.worldToPixelF1(c.energy, c.value), c.pixel);
    }
    EXPECT_EQ(toPixel(-1e20), -PixelLimit);
    EXPECT_EQ(toPixel(static_cast<Real>(PixelLimit) + 0.5), PixelLimit);
}

} // namespace
} // namespace vortela
