/*
 * Checks calculated f' and f'' curves in stages: the energy grid, the filter that leaves out
 * spikes, and the generated file that results from both. One file test repeats the calculation
 * with gemmi for each element and demands equal values; another looks at the shape of the curve
 * for points on an edge or far off the line between their neighbours. Two more compare the file
 * with a DABAX table, using interpolate to read the curve at that table's energies.
 */
#include "tools/CromerLiberman.h"

#include "data/CurveStore.h"
#include "data/FactorFile.h"
#include "tests/tools/GeneratedRecord.h"
#include "tools/DataFiles.h"
#include "tools/ElementSymbols.h"
#include "tools/FactorTable.h"

#include <gemmi/fprime.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vortela::tools {
namespace {

namespace fs = std::filesystem;

TEST(CromerLibermanGrid, StepsAroundIronKWithoutTouchingTheEdge) {
    EXPECT_EQ(cromerLibermanEdges(26), std::vector<double>{7112.0});
    const std::vector<float> grid = cromerLibermanGrid(26);
    // lower_bound and upper_bound enclose 7082 to 7142 eV with both ends included, so last is the
    // first point beyond that range and first - 1 the last one before it.
    const auto first = std::lower_bound(grid.begin(), grid.end(), 7112.0f - 30.0f);
    const auto last = std::upper_bound(grid.begin(), grid.end(), 7112.0f + 30.0f);
    // Half-volt steps, with points 0.3 eV either side of the calculation's own edge (a hair
    // under 7112 eV) in place of the edge itself.
    const double edge = cromerLibermanBindingEnergies(26).back();
    EXPECT_NEAR(edge, 7112.0, 0.001);
    std::vector<float> expected;
    // There are 121 steps from 7082 to 7142 eV, and step 0 is replaced by two points near 7111.7
    // and 7112.3, which makes 122 in all. They stay in order because the neighbouring steps are
    // 7111.5 and 7112.5.
    for (int step = -60; step <= 60; ++step) {
        expected.push_back(step == 0 ? static_cast<float>(edge - 0.3)
                                     : 7112.0f + 0.5f * static_cast<float>(step));
        if (step == 0) {
            expected.push_back(static_cast<float>(edge + 0.3));
        }
    }
    EXPECT_EQ(std::vector<float>(first, last), expected);
    // Outside the edge's reach the logarithmic grid goes on, about 0.19 % apart.
    EXPECT_NEAR(*last / *(last + 1), 1.0 / 1.00192, 1e-5);
    EXPECT_LT(*(first - 1), 7082.0f);
    EXPECT_LT(*last - 7142.0f, 7142.0f * 0.002f);
}

TEST(CromerLibermanGrid, FitsTheCurveStoreForEveryElement) {
    for (int z = CromerLibermanFirstZ; z <= CromerLibermanLastZ; ++z) {
        SCOPED_TRACE(elementSymbol(z));
        const std::vector<float> grid = cromerLibermanGrid(z);
        EXPECT_LE(grid.size(), static_cast<std::size_t>(MaxPoints));
        EXPECT_EQ(grid.front(), 4000.0f);
        EXPECT_EQ(grid.back(), 40000.0f);
        // With greater_equal, adjacent_find stops at the first pair whose left value is not below
        // the right one, so reaching the end means that no energy repeats or goes back.
        EXPECT_TRUE(std::adjacent_find(grid.begin(), grid.end(), std::greater_equal<float>()) ==
                    grid.end())
            << "not strictly ascending";
    }
    // The heaviest elements have six edges in the window (L1-L3, M1-M3), the most of any.
    EXPECT_EQ(cromerLibermanEdges(92),
              (std::vector<double>{4303.4, 5182.2, 5548.0, 17166.3, 20947.6, 21757.4}));
}

/// Linear interpolation of a curve at energy (inside its range).
double interpolate(const CurveSlot& slot, const std::array<Real, MaxPoints>& values,
                   double energy) {
    const auto end = slot.Energy.begin() + slot.count();
    // Searches just the count() entries in use; what the fixed array holds beyond them is not part
    // of the curve and need not be in order. k becomes the first point not below the energy.
    const auto above = std::lower_bound(slot.Energy.begin(), end, energy);
    const auto k = static_cast<std::size_t>(above - slot.Energy.begin());
    // An energy on a point returns that point's value unchanged. Past this test, for an energy
    // inside the range, k is at least 1 and Energy[k - 1] < energy < Energy[k], so the divisor
    // below is positive.
    if (k == 0 || *above == energy) {
        return values[k];
    }
    const double t = (energy - slot.Energy[k - 1]) / (slot.Energy[k] - slot.Energy[k - 1]);
    return values[k - 1] + t * (values[k] - values[k - 1]);
}

TEST(GeneratedCromerLibermanFile, HoldsTheMedianCalculationLessTheDroppedPoints) {
    for (int z = CromerLibermanFirstZ; z <= CromerLibermanLastZ; ++z) {
        SCOPED_TRACE(elementSymbol(z));
        const auto slot = generatedRecord(CromerLibermanFile, z);
        const ComputedRecord computed = computeCromerLiberman(z);
        ASSERT_EQ(static_cast<std::size_t>(slot->count()), computed.record.points.size());
        const std::vector<float> grid = cromerLibermanGrid(z);
        // Each grid energy either reaches the record or is listed as dropped, so the two sizes
        // must add up to the grid's.
        EXPECT_EQ(grid.size(), computed.record.points.size() + computed.dropped.size());
        for (std::size_t i = 0; i < computed.record.points.size(); ++i) {
            const FactorPoint& point = computed.record.points[i];
            ASSERT_EQ(slot->Energy[i], point.energy);
            ASSERT_TRUE(std::binary_search(grid.begin(), grid.end(), point.energy));
            // Each value is the middle one of the calculation at E - 0.1, E and E + 0.1 eV.
            std::vector<double> f1(3);
            std::vector<double> f2(3);
            for (int k = 0; k < 3; ++k) {
                f1[k] = gemmi::cromer_liberman(z, point.energy + (k - 1) * 0.1, &f2[k]);
            }
            // The two lists are sorted apart, so f' and f'' may take their middle values from
            // different energies. A single outlier cannot win: of -1.1, 35 and -1.0 the middle one
            // is -1.0.
            std::sort(f1.begin(), f1.end());
            std::sort(f2.begin(), f2.end());
            ASSERT_EQ(slot->F1[i], static_cast<float>(f1[1])) << point.energy;
            ASSERT_EQ(slot->F2[i], static_cast<float>(f2[1])) << point.energy;
        }
    }
}

// The calculation's binding energies, straight from its tables, in eV.
std::vector<double> bindingEnergies(int z) {
    int count = 0;
    // The call sets count, which bounds the array returned. binden is in keV and is widened to
    // double before the scaling, so the multiplication adds no float rounding.
    const auto* orbitals = gemmi::impl_fprim::get_orbital_coefficients(z, &count);
    std::vector<double> energies;
    for (int k = 0; k < count; ++k) {
        energies.push_back(double{orbitals[k].binden} * 1000.0);
    }
    return energies;
}

TEST(GeneratedCromerLibermanFile, NoPointOnAnEdgeAndNoSpikeAwayFromThem) {
    int checked = 0;
    for (int z = CromerLibermanFirstZ; z <= CromerLibermanLastZ; ++z) {
        SCOPED_TRACE(elementSymbol(z));
        const auto slot = generatedRecord(CromerLibermanFile, z);
        const std::vector<double> edges = bindingEnergies(z);
        const auto energy = [&](int k) {
            return double{slot->Energy[static_cast<std::size_t>(k)]};
        };
        for (int k = 0; k < slot->count(); ++k) {
            for (const double edge : edges) {
                // The grid test above expects points 0.3 eV from an edge; 0.25 leaves room for
                // rounding energies to float, whose spacing near 40000 eV is about 0.004 eV.
                ASSERT_GE(std::abs(energy(k) - edge), 0.25) << energy(k) << " near " << edge;
            }
        }
        for (int k = 1; k + 1 < slot->count(); ++k) {
            // Near an edge the curve truly bends or jumps, so the straight-line check would fail
            // on good points. For an edge at 7112 eV this leaves out about 142 eV on either side.
            const bool nearAnEdge = std::any_of(edges.begin(), edges.end(), [&](double edge) {
                return std::abs(energy(k) - edge) <= 0.02 * edge;
            });
            if (nearAnEdge) {
                continue;
            }
            ++checked;
            // Through its neighbours; on the even grid that line passes through their mean.
            const double t = (energy(k) - energy(k - 1)) / (energy(k + 1) - energy(k - 1));
            for (const auto* values : {&slot->F1, &slot->F2}) {
                const auto at = [&](int j) {
                    return double{(*values)[static_cast<std::size_t>(j)]};
                };
                // Weighted by t and not a plain mean, because a dropped point or a change of step
                // leaves the neighbours at unequal distances.
                const double line = at(k - 1) + t * (at(k + 1) - at(k - 1));
                ASSERT_LE(std::abs(at(k) - line), 0.1)
                    << (values == &slot->F1 ? "f' at " : "f'' at ") << energy(k) << " eV";
            }
        }
    }
    // Shows that the edge test did not skip nearly everything: more than 90000 points must have
    // been checked over the elements together.
    EXPECT_GT(checked, 90 * 1000);
}

// The spikes once measured from outside, each against the Brennan and Cowan table there.
TEST(GeneratedCromerLibermanFile, MeasuredSpikesAreGone) {
    struct Spike {
        const char* name;
        int z;
        float energy;
        double spikeF1; // what the file held there before
    };
    const Spike cases[] = {
        {"Ce at 19207 eV", 58, 19207, 35.30},
        {"Ar at 5896 eV", 18, 5896, 22.30},
        {"Bi at 8156 eV", 83, 8156, -16.07},
        {"Zn at 19318 eV, twice its K edge", 30, 19318, 1.29},
    };
    std::ifstream in(fs::path(VORTELA_DABAX_TABLES_DIR) / BrennanCowanTable);
    ASSERT_TRUE(in);
    const std::vector<FactorRecord> table = readFactorTable(in, BrennanCowanTable);
    for (const Spike& c : cases) {
        SCOPED_TRACE(c.name);
        const auto computed = generatedRecord(CromerLibermanFile, c.z);
        const auto record = std::find_if(table.begin(), table.end(), [&](const FactorRecord& r) {
            return r.atomicNumber == c.z;
        });
        ASSERT_NE(record, table.end());
        // The tabulated points go into a slot of their own so that interpolate can treat both
        // curves alike; F2 is not filled because just f' is compared.
        auto tabulated = std::make_unique<CurveSlot>();
        tabulated->PointCount = static_cast<std::int32_t>(record->points.size());
        for (std::size_t k = 0; k < record->points.size(); ++k) {
            tabulated->Energy[k] = record->points[k].energy;
            tabulated->F1[k] = record->points[k].f1;
        }
        const double value = interpolate(*computed, computed->F1, c.energy);
        EXPECT_NEAR(value, interpolate(*tabulated, tabulated->F1, c.energy), 0.6)
            << "was " << c.spikeF1;
    }
}

TEST(DropSpikes, LeavesOutSpikesButNotEdgesOrTheirNeighbours) {
    struct Case {
        const char* name;
        std::vector<float> f1; // at 10000, 10010, ... eV; f'' stays 1
        std::vector<double> edges;
        std::vector<float> droppedEnergies;
    };
    // The points lie 10 eV apart from 10000 eV on. An edge at 20000 reaches down to 19600 and
    // touches none of them, while one at 10100 covers 9898 to 10302 and so shields them all.
    const std::vector<Case> cases = {
        {"smooth", {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}, {20000}, {}},
        {"one narrow spike", {0, 0, 0, 5, 0, 0}, {20000}, {10030}},
        // Its neighbours stand out from their own neighbours' mean only while the spike is in.
        {"spike then its neighbours judged without it",
         {0, 0, 1, 30, 1, 0, 0},
         {20000},
         {10030, 10020, 10040}},
        {"within 2 % of an edge", {0, 0, 0, 5, 0, 0}, {10100}, {}},
        {"spike on the first point", {3, 0, 0, 0, 0, 0}, {20000}, {10000}},
        {"spike on the last point", {0, 0, 0, 0, 0, -3}, {20000}, {10050}},
        {"a straight rise at the ends", {0, 1, 2, 3, 4, 5}, {20000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FactorPoint> points;
        for (std::size_t k = 0; k < c.f1.size(); ++k) {
            points.push_back({10000.0f + 10.0f * static_cast<float>(k), c.f1[k], 1.0f});
        }
        // dropSpikes shortens points in place and returns what it took out. With f' of 0, 1, 30,
        // 1, 0 in the middle, the 30 is 29 off its neighbours' line and goes first; the 1 at 10020
        // then stands between 0 at 10010 and 1 at 10040, where the line gives 0.33, and is dropped
        // as well.
        const std::vector<DroppedPoint> dropped = dropSpikes(26, points, c.edges);
        std::vector<float> energies;
        for (const DroppedPoint& point : dropped) {
            energies.push_back(point.point.energy);
            EXPECT_EQ(point.atomicNumber, 26);
        }
        // The order counts too: the points are listed as they were dropped, the spike before its
        // neighbours, not by energy.
        EXPECT_EQ(energies, c.droppedEnergies);
        EXPECT_EQ(points.size(), c.f1.size() - dropped.size());
    }
    EXPECT_EQ(droppedPointText({58, {19207.1f, 35.3f, 2.23f}, 36.74}),
              "Ce 19207.1 eV: f' 35.3, f'' 2.23, 36.74 e off its neighbours");
}

TEST(GeneratedCromerLibermanFile, AgreesWithBrennanAndCowanAwayFromEdges) {
    // The largest differences measured at the DABAX energies between 4 and 40 keV that lie more
    // than 2 % from every edge of the element, rounded up: Fe 0.052 / 0.049, Cu 0.077 / 0.049,
    // Se 0.100 / 0.061, Mo 0.048 / 0.030, Pt 0.043 / 0.065, Au 0.166 / 0.064 electrons.
    struct Case {
        int z;
        double f1Tolerance;
        double f2Tolerance;
    };
    const Case cases[] = {{26, 0.06, 0.05}, {29, 0.08, 0.05}, {34, 0.11, 0.07},
                          {42, 0.05, 0.04}, {78, 0.05, 0.07}, {79, 0.17, 0.07}};
    std::ifstream in(fs::path(VORTELA_DABAX_TABLES_DIR) / BrennanCowanTable);
    ASSERT_TRUE(in);
    const std::vector<FactorRecord> table = readFactorTable(in, BrennanCowanTable);
    for (const Case& c : cases) {
        SCOPED_TRACE(elementSymbol(c.z));
        const auto slot = generatedRecord(CromerLibermanFile, c.z);
        const auto record = std::find_if(table.begin(), table.end(), [&](const FactorRecord& r) {
            return r.atomicNumber == c.z;
        });
        ASSERT_NE(record, table.end());
        const std::vector<double> edges = cromerLibermanEdges(c.z);
        int compared = 0;
        double worstF1 = 0;
        double worstF2 = 0;
        for (const FactorPoint& point : record->points) {
            const bool nearAnEdge = std::any_of(edges.begin(), edges.end(), [&](double edge) {
                return std::abs(point.energy - edge) < 0.02 * edge;
            });
            if (nearAnEdge) {
                continue;
            }
            ++compared;
            worstF1 =
                std::max(worstF1, std::abs(interpolate(*slot, slot->F1, point.energy) - point.f1));
            worstF2 =
                std::max(worstF2, std::abs(interpolate(*slot, slot->F2, point.energy) - point.f2));
        }
        // Without enough compared points, a worst difference still at 0 would pass the tolerances
        // below unnoticed.
        EXPECT_GT(compared, 400);
        EXPECT_LE(worstF1, c.f1Tolerance);
        EXPECT_LE(worstF2, c.f2Tolerance);
    }
}

} // namespace
} // namespace vortela::tools
