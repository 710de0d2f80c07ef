/*
 * Checks how two elements' curves are resampled onto one common grid of 1000 energies, how
 * absorption edges claim grid points of their own, and how the differences and their extremes
 * follow. Tests build a state with the fixture's helpers, pass it to computeDifferenceGrid and
 * read the result through accessors that count slots and points from 1. The last test instead runs
 * resampleSlot against a slow reference, rescanningResample, and demands equal bits rather than
 * close values.
 */
#include "output/DifferenceGrid.h"

#include "DifferencesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vortela {
namespace {

using testing::Edges;
using testing::makeState;
using testing::setSlot;
using testing::TablePoint;
using testing::twoElementState;

// An absolute tolerance for interpolated values. Energies at the window's ends and at edges are
// compared exactly, since they must be copied and not computed.
constexpr Real Tolerance = 1e-9;

TEST(DifferenceGridTest, GridSpansTheWindowEndToEnd) {
    struct Case {
        std::string name;
        Real energyMin;
        Real energyMax;
    };
    // In the second window energyMin + 999 × step rounds one unit above energyMax.
    const std::vector<Case> cases = {
        {"whole range", 4000, 40000},
        {"zoomed, last step rounds high", 1029.7898013603622, 5144.2570020435423},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = makeState(c.energyMin, c.energyMax);
        // Both tables end exactly at the window's end, as an unzoomed window does.
        setSlot(*state, 1, "Fe", {{c.energyMin, -1.0, 1.0}, {c.energyMax, -3.0, 5.0}});
        setSlot(*state, 2, "Cu", {{c.energyMin, -2.0, 2.0}, {c.energyMax, -2.0, 2.0}});
        const DifferenceGrid grid = computeDifferenceGrid(*state);

        EXPECT_EQ(grid.gridEnergy(1), c.energyMin);
        // The last energy must be the window's end itself. One rounding unit higher, it would find
        // no table point at or above it, and the curves would drop to 0 there.
        EXPECT_EQ(grid.gridEnergy(1000), c.energyMax);
        const Real step = (c.energyMax - c.energyMin) / 999;
        // Inner energies are the start plus a multiple of the step. Adding the step repeatedly
        // would gather rounding errors and fail the exact check at point 999.
        EXPECT_EQ(grid.gridEnergy(2), c.energyMin + step);
        EXPECT_EQ(grid.gridEnergy(999), c.energyMin + 998 * step);
        // The right end is the last point's own value, not a drop to 0.
        EXPECT_NEAR(grid.resampledF1(1, 1000), -3.0, Tolerance);
        EXPECT_NEAR(grid.resampledF2(1, 1000), 5.0, Tolerance);
        // Slot 2 minus slot 1: -2 - (-3) = 1.
        EXPECT_NEAR(grid.deltaF1(1000), 1.0, Tolerance);
    }
}

TEST(DifferenceGridTest, ResamplesEachElementOnTheCommonGrid) {
    struct Case {
        std::string name;
        int slot;
        int point;
        Real energy; // the grid energy
        Real f1;
        Real f2;
    };
    // The window is 4000 to 13990, so the step is 10 and point p lies at 4000 + 10 × (p - 1);
    // point 651 is 10500. Its f1 extends a line worth -2 at 7200 that rises 0.5 over 1800 eV: 3300
    // eV further on it gives about -1.083. In slot 2, 7000 is 1500 of the 3500 eV from 5500 to
    // 9000, so f2 is 0.7 + 2.3 × 1500 / 3500, about 1.686.
    const std::vector<Case> cases = {
        {"first grid point on the table's first point", 1, 1, 4000, -1.0, 4.0},
        {"between two points", 1, 101, 5000, -2.0, 3.5},
        {"above an edge: line of the two points below it", 1, 319, 7180, -6.8, 1.1},
        {"past an edge further up, line extended", 1, 651, 10500, -2.0 + 0.5 * 3300 / 1800,
         12.0 - 2.0 * 3300 / 1800},
        {"above the last point of a table ending in the window", 1, 802, 12010, 0, 0},
        {"window's end, beyond the table", 1, 1000, 13990, 0, 0},
        {"below the first in-window point", 2, 1, 4000, -0.4, 0.6},
        {"on the first in-window point", 2, 51, 4500, -0.4, 0.6},
        {"edge pair moved out of the window", 2, 120, 5190, -0.4, 0.6},
        {"between two points far apart", 2, 301, 7000, -1.2, 0.7 + 2.3 * 1500 / 3500},
        {"on a point reached from below", 2, 501, 9000, -2.0, 3.0},
        {"edge pair of two points at one energy", 2, 511, 9100, -7.0, 4.0},
        {"next point lies beyond the window's end", 2, 561, 9600, 0, 0},
    };
    auto state = twoElementState();
    const DifferenceGrid grid = computeDifferenceGrid(*state);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(grid.gridEnergy(c.point), c.energy, Tolerance);
        EXPECT_NEAR(grid.resampledF1(c.slot, c.point), c.f1, Tolerance);
        EXPECT_NEAR(grid.resampledF2(c.slot, c.point), c.f2, Tolerance);
        EXPECT_TRUE(std::isfinite(grid.resampledF1(c.slot, c.point)));
    }
}

TEST(DifferenceGridTest, EdgesTakeTheirOwnGridPointWithTheCurvesExtremes) {
    struct Case {
        std::string name;
        int point;
        Real energy; // exactly the edge's
        bool fe;     // Fe takes its extremes there
        bool cu;     // Cu takes its extremes there
    };
    // An edge goes to the nearest grid point. For 7153 the offset is 315.3 steps, so it takes
    // point 316. For 4025 it is 2.5 steps, which rounds to the even 2 and so to point 3; rounding
    // halves up would give point 4.
    const std::vector<Case> cases = {
        {"Cu L2 half-way between points 3 and 4 goes to the even one", 3, 4025, false, true},
        {"Cu L1 on a grid energy", 101, 5000, false, true},
        {"Fe K", 316, 7153, true, false},
        {"Cu L3", 521, 9200, false, true},
        // Cu K (10001) comes before Fe L1 (10003) in edge order, so Fe's energy stays; Cu's
        // table reaches 10001 only outside the window, which still counts.
        {"Cu K and Fe L1 on one point", 601, 10003, true, true},
        {"Fe M1 beyond Fe's table: the energy moves, the values stay", 901, 13004, false, false},
    };
    auto state = twoElementState();
    const DifferenceGrid grid = computeDifferenceGrid(*state);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.gridEnergy(c.point), c.energy);
        // Comparing the combined condition with the flag tests both ways: the extremes must be
        // there when the flag is true and must not both be there when it is false.
        EXPECT_EQ(grid.resampledF1(1, c.point) == -6.0 && grid.resampledF2(1, c.point) == 12.0,
                  c.fe);
        EXPECT_EQ(grid.resampledF1(2, c.point) == -7.0 && grid.resampledF2(2, c.point) == 4.2,
                  c.cu);
    }
    EXPECT_EQ(grid.resampledF1(1, 901), 0);
    // The grid points next to the edge points keep their uniform energies.
    EXPECT_EQ(grid.gridEnergy(315), 7140);
    // Only point 316 moved, from 7150 to 7153; its neighbours must not be shifted along with it.
    EXPECT_EQ(grid.gridEnergy(317), 7160);
}

TEST(DifferenceGridTest, DifferencesAreSlotTwoMinusSlotOne) {
    auto state = twoElementState();
    const DifferenceGrid grid = computeDifferenceGrid(*state);
    // Where only Fe has points, the differences are the negatives of Fe's values.
    EXPECT_NEAR(grid.deltaF1(651), 2.0 - 0.5 * 3300 / 1800, Tolerance);
    EXPECT_NEAR(grid.deltaF2(651), -(12.0 - 2.0 * 3300 / 1800), Tolerance);
    // Fe's edge spike: Cu's line minus Fe's extremes.
    EXPECT_NEAR(grid.deltaF1(316), grid.resampledF1(2, 316) + 6.0, Tolerance);
    EXPECT_NEAR(grid.deltaF2(316), grid.resampledF2(2, 316) - 12.0, Tolerance);
    // Neither table reaches the window's end, so both values are 0 and so is their difference.
    EXPECT_EQ(grid.deltaF1(1000), 0);
}

TEST(DifferenceGridTest, ExtremesCoverBothDifferenceCurves) {
    struct Case {
        std::string name;
        std::vector<TablePoint> fe;
        std::vector<TablePoint> cu;
        Real deltaMin;
        Real deltaMax;
    };
    // First case: f' gives -4 - (-1) = -3 and f'' gives 5 - 2 = 3, so each extreme comes from a
    // different curve. Second case: f' falls from 4 to 2 while f'' stays at 2; a search that
    // started from 0 would report a minimum of 0.
    const std::vector<Case> cases = {
        {"smallest in f', largest in f''",
         {{4000, -1, 2}, {5000, -1, 2}},
         {{4000, -4, 5}, {5000, -4, 5}},
         -3,
         3},
        {"all differences positive: no 0 sneaks in",
         {{4000, -5, 1}, {5000, -3, 1}},
         {{4000, -1, 3}, {5000, -1, 3}},
         2,
         4},
        {"identical curves", {{4000, -2, 3}, {5000, -1, 4}}, {{4000, -2, 3}, {5000, -1, 4}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = makeState(4000, 5000);
        setSlot(*state, 1, "Fe", c.fe);
        setSlot(*state, 2, "Cu", c.cu);
        const DifferenceGrid grid = computeDifferenceGrid(*state);
        EXPECT_NEAR(grid.DeltaMin, c.deltaMin, Tolerance);
        EXPECT_NEAR(grid.DeltaMax, c.deltaMax, Tolerance);
    }
}

TEST(DifferenceGridTest, BothSlotsAreResampledWhateverTheSelectionCount) {
    auto state = twoElementState();
    // With a count of 1, slot 2 must still give the value it has at 7000 eV in the resampling
    // cases above.
    state->selection.SelectionCount = 1;
    const DifferenceGrid grid = computeDifferenceGrid(*state);
    EXPECT_NEAR(grid.resampledF1(2, 301), -1.2, Tolerance);
}

TEST(DifferenceGridTest, ZeroWidthWindowGivesFiniteValues) {
    // The step is 0 here, so all grid energies coincide, and dividing an edge's distance by the
    // step would give no usable point number.
    auto state = makeState(8000, 8000);
    setSlot(*state, 1, "Fe", {{7000, -1, 1}, {8000, -2, 2}, {9000, -3, 3}}, {8000});
    setSlot(*state, 2, "Cu", {{7500, -4, 4}, {8500, -5, 5}});
    const DifferenceGrid grid = computeDifferenceGrid(*state);
    for (int i = 1; i <= DifferenceGridSize; ++i) {
        ASSERT_EQ(grid.gridEnergy(i), 8000) << i;
        ASSERT_TRUE(std::isfinite(grid.deltaF1(i)) && std::isfinite(grid.deltaF2(i))) << i;
    }
    // The edge lands on the first point; elsewhere Fe's point at 8000 stands alone in the
    // window and Cu has none.
    EXPECT_EQ(grid.resampledF1(1, 1), -3);
    EXPECT_EQ(grid.resampledF2(1, 1), 3);
    EXPECT_EQ(grid.resampledF1(1, 2), -2);
    EXPECT_EQ(grid.deltaF1(2), 2);
    // Both extremes arise at point 1, where copper is 0: f'' gives 0 - 3 and f' gives 0 - (-3).
    EXPECT_EQ(grid.DeltaMin, -3);
    EXPECT_EQ(grid.DeltaMax, 3);
}

/// The plain definition of the resampling, kept as a reference: for every grid energy the table is
/// scanned again from its first point.
SlotResampling rescanningResample(const CurveSlot& curve, const Edges& edges, Real energyMin,
                                  Real energyMax, const GridValues& gridEnergies) {
    SlotResampling result;
    const int count = curve.count();
    const auto energyAt = [&](int k) { return curve.Energy[static_cast<std::size_t>(k)]; };
    const auto inWindow = [&](int k) {
        return energyAt(k) >= energyMin && energyAt(k) <= energyMax;
    };
    for (std::size_t g = 0; g < gridEnergies.size(); ++g) {
        const Real e = gridEnergies[g];
        // The upper neighbour is the first point in the window at or above the grid energy. Of two
        // points at one energy this picks the earlier.
        int upper = -1;
        for (int k = 0; k < count; ++k) {
            if (inWindow(k) && energyAt(k) >= e) {
                upper = k;
                break;
            }
        }
        // With no point at or above the grid energy, the result keeps its initial value; a curve
        // is not extended past its last point in the window.
        if (upper < 0) {
            continue;
        }
        // The lower neighbour is the last point in the window strictly below the grid energy, so a
        // point exactly on it serves as the upper one.
        int lower = -1;
        for (int k = 0; k < upper; ++k) {
            if (inWindow(k) && energyAt(k) < e) {
                lower = k;
            }
        }
        if (lower >= 0) {
            // An edge strictly between the neighbours must not be bridged by a line, so both move
            // down one point and the line below the edge is extended. With points at 7000, 7100
            // and 7200 and an edge at 7112, energy 7150 uses 7000 and 7100 instead of 7100 and
            // 7200.
            for (Real edge : edges) {
                if (edge > energyAt(lower) && edge < energyAt(upper)) {
                    lower = lower - 1;
                    upper = upper - 1;
                    // The shifted lower point may have left the window, or the table when lower
                    // was 0. Either way it ends as -1 and the upper point's own value is used.
                    if (lower >= 0 && !inWindow(lower)) {
                        lower = -1;
                    }
                    // One shift at most, even when a second edge lies between the same neighbours.
                    break;
                }
            }
        }
        const auto h = static_cast<std::size_t>(upper);
        // Equal energies can only follow a shift onto a doubled point, since lower starts strictly
        // below upper. Without this branch the line would divide by zero.
        if (lower < 0 || energyAt(lower) == energyAt(upper)) {
            result.F1[g] = curve.F1[h];
            result.F2[g] = curve.F2[h];
            continue;
        }
        const auto l = static_cast<std::size_t>(lower);
        const Real el = curve.Energy[l];
        const Real eh = curve.Energy[h];
        // Slope times energy plus intercept. The results are compared for exact equality, so an
        // algebraically equal form that rounds differently could fail the test.
        result.F1[g] = (curve.F1[h] - curve.F1[l]) / (eh - el) * e +
                       (eh * curve.F1[l] - el * curve.F1[h]) / (eh - el);
        result.F2[g] = (curve.F2[h] - curve.F2[l]) / (eh - el) * e +
                       (eh * curve.F2[l] - el * curve.F2[h]) / (eh - el);
    }
    return result;
}

/// A full table of rising, irregular energies with a doubled energy at each of its edges, as
/// the data sets have.
std::vector<TablePoint> denseTable(Real firstEnergy, int stride, const Edges& edges) {
    std::vector<TablePoint> points;
    Real energy = firstEnergy;
    for (int k = 0; points.size() < MaxPoints; ++k) {
        // True when an edge lies at most 20 eV above this energy. Zeros in the edge list mean no
        // edge and are skipped.
        const bool belowEdge = std::any_of(edges.begin(), edges.end(), [&](Real edge) {
            return edge != 0 && energy < edge && energy + 20 >= edge;
        });
        points.push_back({energy, -std::sin(k * 0.01) * 5, std::cos(k * 0.013) * 3 + 4});
        if (belowEdge && points.size() < MaxPoints) {
            // The second point of a pair starts out near -8 and 9, while the smooth curves stay
            // within -5 to 5 and 1 to 7, so taking the wrong one of the two shows up clearly.
            points.push_back({energy, -8 + k * 0.001, 9 - k * 0.001});
        }
        // Steps vary between 5 and 35 eV. With stride 7919 they begin 5, 19, 33, 16.
        energy += 5 + (k * stride % 31);
    }
    return points;
}

std::unique_ptr<ProgramState> denseState(Real energyMin, Real energyMax) {
    auto state = makeState(energyMin, energyMax);
    const Edges ironEdges = {7112, 8333, 12284, 13035, 0, 25514};
    // Only 8979 can fall inside this table, which starts at 4100; the other copper edges lie below
    // its first point.
    const Edges copperEdges = {8979, 1096, 951, 931, 0, 0};
    setSlot(*state, 1, "Fe", denseTable(3000, 7919, ironEdges), ironEdges);
    setSlot(*state, 2, "Cu", denseTable(4100, 104729, copperEdges), copperEdges);
    return state;
}

TEST(DifferenceGridTest, ForwardWalkEqualsTheRescanningDefinition) {
    struct Case {
        std::string name;
        std::unique_ptr<ProgramState> state;
    };
    std::vector<Case> cases;
    // Case holds a unique_ptr and cannot be copied, so the cases are moved in one by one; a braced
    // list would need copies.
    cases.push_back({"two hand-made elements", twoElementState()});
    {
        auto zoomed = twoElementState();
        zoomed->Plot.EnergyMin = 7050;
        zoomed->Plot.EnergyMax = 9300;
        cases.push_back({"zoomed into the hand-made elements", std::move(zoomed)});
    }
    cases.push_back({"dense table with doubled points at its edges", denseState(5000, 30000)});
    cases.push_back({"dense table, narrow window", denseState(8300, 8400.5)});
    cases.push_back({"dense table, window past its end", denseState(20000, 90000)});
    cases.push_back({"zero-width window on the first point", denseState(3000, 3000)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Real energyMin = c.state->Plot.EnergyMin;
        const Real energyMax = c.state->Plot.EnergyMax;
        // These are the uniform energies, before any edge has claimed a point, so the comparison
        // covers the interpolation alone.
        const GridValues energies = uniformGridEnergies(energyMin, energyMax);
        for (int slot = 1; slot <= 2; ++slot) {
            SCOPED_TRACE(slot);
            const CurveSlot& curve = c.state->Curves.slot(slot);
            const Edges& edges = c.state->Edges.slot(slot);
            const SlotResampling walk = resampleSlot(curve, edges, energyMin, energyMax, energies);
            const SlotResampling scan =
                rescanningResample(curve, edges, energyMin, energyMax, energies);
            EXPECT_EQ(walk.F1, scan.F1);
            EXPECT_EQ(walk.F2, scan.F2);
        }
    }
}

} // namespace
} // namespace vortela
