#include "tools/CromerLiberman.h"

#include "data/CurveStore.h"
#include "data/FactorFile.h"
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

TEST(CromerLibermanGrid, HasHalfElectronVoltStepsAroundIronK) {
    EXPECT_EQ(cromerLibermanEdges(26), std::vector<double>{7112.0});
    const std::vector<float> grid = cromerLibermanGrid(26);
    const auto first = std::lower_bound(grid.begin(), grid.end(), 7112.0f - 30.0f);
    const auto last = std::upper_bound(grid.begin(), grid.end(), 7112.0f + 30.0f);
    ASSERT_EQ(last - first, 121);
    for (auto point = first; point != last; ++point) {
        EXPECT_EQ(*point, 7082.0f + 0.5f * static_cast<float>(point - first));
    }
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
        EXPECT_TRUE(std::adjacent_find(grid.begin(), grid.end(), std::greater_equal<float>()) ==
                    grid.end())
            << "not strictly ascending";
    }
    // The heaviest elements have six edges in the window (L1-L3, M1-M3), the most of any.
    EXPECT_EQ(cromerLibermanEdges(92),
              (std::vector<double>{4303.4, 5182.2, 5548.0, 17166.3, 20947.6, 21757.4}));
}

/// The record of z in a generated factor file, or a failure.
std::unique_ptr<CurveSlot> generatedRecord(const char* fileName, int z) {
    const fs::path file = fs::path(VORTELA_GENERATED_DATA_DIR) / fileName;
    auto slot = std::make_unique<CurveSlot>();
    PlotRange range{};
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    EXPECT_TRUE(readFactorRecord(in, fileName, elementSymbol(z), *slot, range))
        << elementSymbol(z) << " in " << file;
    return slot;
}

TEST(GeneratedCromerLibermanFile, EqualsTheCalculationAtItsGridEnergies) {
    for (int z = CromerLibermanFirstZ; z <= CromerLibermanLastZ; ++z) {
        SCOPED_TRACE(elementSymbol(z));
        const auto slot = generatedRecord(CromerLibermanFile, z);
        const std::vector<float> grid = cromerLibermanGrid(z);
        ASSERT_EQ(static_cast<std::size_t>(slot->count()), grid.size());
        for (std::size_t i = 0; i < grid.size(); ++i) {
            ASSERT_EQ(slot->Energy[i], grid[i]);
            double f2 = 0;
            const double f1 = gemmi::cromer_liberman(z, slot->Energy[i], &f2);
            ASSERT_EQ(slot->F1[i], static_cast<float>(f1)) << slot->Energy[i];
            ASSERT_EQ(slot->F2[i], static_cast<float>(f2)) << slot->Energy[i];
        }
    }
}

/// Linear interpolation of a curve at energy (inside its range).
double interpolate(const CurveSlot& slot, const std::array<Real, MaxPoints>& values,
                   double energy) {
    const auto end = slot.Energy.begin() + slot.count();
    const auto above = std::lower_bound(slot.Energy.begin(), end, energy);
    const auto k = static_cast<std::size_t>(above - slot.Energy.begin());
    if (k == 0 || *above == energy) {
        return values[k];
    }
    const double t = (energy - slot.Energy[k - 1]) / (slot.Energy[k] - slot.Energy[k - 1]);
    return values[k - 1] + t * (values[k] - values[k - 1]);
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
        EXPECT_GT(compared, 400);
        EXPECT_LE(worstF1, c.f1Tolerance);
        EXPECT_LE(worstF2, c.f2Tolerance);
    }
}

} // namespace
} // namespace vortela::tools
