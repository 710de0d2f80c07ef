// Peak, inflection and remotes on the real data files, checked against a scan of those files
// that this test makes on its own: a few lines that read the records and the edge table
// directly, sharing nothing with the program's readers or the planner's rules.

#include "data/DataSet.h"
#include "plan/PlanSource.h"
#include "plan/WavelengthPlan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vortela {
namespace {

namespace fs = std::filesystem;

struct ScannedPoint {
    double energy;
    double f1;
    double f2;
};

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first record of `symbol` in a factor file: 2 symbol bytes, a 32-bit count, then
// count times three little-endian floats.
std::vector<ScannedPoint> scanRecord(const fs::path& path, const std::string& symbol) {
    const std::string bytes = fileBytes(path);
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value =
                (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return value;
    };
    std::size_t at = 0;
    while (at + 6 <= bytes.size()) {
        std::string name = bytes.substr(at, 2);
        name.erase(name.find_last_not_of(" \t") + 1);
        name.erase(0, name.find_first_not_of(" \t"));
        const auto count = static_cast<std::int32_t>(word(at + 2));
        at += 6;
        const std::size_t points = count > 0 ? static_cast<std::size_t>(count) : 0;
        if (name == symbol) {
            std::vector<ScannedPoint> curve;
            for (std::size_t k = 0; k < points; ++k, at += 12) {
                curve.push_back({std::bit_cast<float>(word(at)), std::bit_cast<float>(word(at + 4)),
                                 std::bit_cast<float>(word(at + 8))});
            }
            return curve;
        }
        at += 12 * points;
    }
    return {};
}

// The edge of `symbol` from the edge table: symbol, Z, mass, then K L1 L2 L3 M1 M2.
double scanEdge(const fs::path& path, const std::string& symbol, int edge) {
    std::istringstream lines(fileBytes(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        double z = 0;
        double mass = 0;
        std::vector<double> energies(6);
        fields >> name >> z >> mass;
        for (double& energy : energies) {
            fields >> energy;
        }
        if (name == symbol) {
            return energies[static_cast<std::size_t>(edge)];
        }
    }
    return 0;
}

// Index of the first point of best value among those that `take` admits, -1 if none.
template <typename Take, typename Value>
int firstBest(const std::vector<ScannedPoint>& curve, Take take, Value value) {
    int best = -1;
    for (std::size_t k = 0; k < curve.size(); ++k) {
        if (take(curve[k]) &&
            (best < 0 || value(curve[k]) > value(curve[static_cast<std::size_t>(best)]))) {
            best = static_cast<int>(k);
        }
    }
    return best;
}

struct RealCase {
    const char* name;
    DataSet dataSet;
    int z;
    const char* symbol; // as the files write it
    int edge;
    bool coarse; // the table cannot place peak and inflection apart
};

class RealDataPlan : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealDataPlan, AgreesWithAnIndependentScanOfTheFiles) {
    const RealCase& c = GetParam();
    const fs::path data = VORTELA_DATA_DIR;
    const fs::path factorFile = data / factorFileName(c.dataSet);
    ASSERT_TRUE(fs::exists(factorFile)) << "build the data files first: " << factorFile;

    const std::vector<ScannedPoint> curve = scanRecord(factorFile, c.symbol);
    const double edge = scanEdge(data / "wedges.txt", c.symbol, c.edge);
    ASSERT_FALSE(curve.empty());
    ASSERT_GT(edge, 0);

    // The closer of the two points either side of the edge stands in for an empty window.
    const auto sideOfEdge = [&](auto better) {
        int below = -1;
        int above = -1;
        for (std::size_t k = 0; k < curve.size(); ++k) {
            const auto i = static_cast<int>(k);
            if (curve[k].energy < edge &&
                (below < 0 || curve[k].energy > curve[static_cast<std::size_t>(below)].energy)) {
                below = i;
            }
            if (curve[k].energy > edge &&
                (above < 0 || curve[k].energy < curve[static_cast<std::size_t>(above)].energy)) {
                above = i;
            }
        }
        return better(curve[static_cast<std::size_t>(above)],
                      curve[static_cast<std::size_t>(below)])
                   ? above
                   : below;
    };
    int peak = firstBest(
        curve,
        [&](const ScannedPoint& p) { return p.energy >= edge - 50 && p.energy <= edge + 100; },
        [](const ScannedPoint& p) { return p.f2; });
    if (peak < 0) {
        peak = sideOfEdge([](const ScannedPoint& a, const ScannedPoint& b) { return a.f2 > b.f2; });
    }
    int inflection = firstBest(
        curve, [&](const ScannedPoint& p) { return std::abs(p.energy - edge) <= 50; },
        [](const ScannedPoint& p) { return -p.f1; });
    if (inflection < 0) {
        inflection =
            sideOfEdge([](const ScannedPoint& a, const ScannedPoint& b) { return a.f1 < b.f1; });
    }
    const auto nearest = [&](double target) {
        return firstBest(
            curve, [](const ScannedPoint&) { return true; },
            [&](const ScannedPoint& p) { return -std::abs(p.energy - target); });
    };
    const std::vector<int> expected = {peak, inflection, nearest(edge - 200), nearest(edge + 500)};

    const ElementTables tables = readElementTables(data.string(), c.dataSet, c.z);
    PlanRequest request;
    request.edge = c.edge;
    const WavelengthPlan plan = planWavelengths(*tables.curve, tables.edges, request);

    EXPECT_EQ(plan.edgeEnergy, edge);
    for (std::size_t role = 0; role < expected.size(); ++role) {
        SCOPED_TRACE(WavelengthRoleNames[role]);
        const ScannedPoint& point = curve[static_cast<std::size_t>(expected[role])];
        const PlannedWavelength& planned = plan.wavelengths[role];
        EXPECT_EQ(planned.point, expected[role] + 1);
        EXPECT_EQ(planned.energy, point.energy);
        EXPECT_EQ(planned.f1, point.f1);
        EXPECT_EQ(planned.f2, point.f2);
        EXPECT_DOUBLE_EQ(planned.wavelength, 12398.42 / point.energy);
    }
    EXPECT_EQ(plan.coarseSpacing.has_value(), c.coarse);
    EXPECT_EQ(plan.coarseNote.empty(), !c.coarse);
}

INSTANTIATE_TEST_SUITE_P(
    FourEdgesTwoDataSets, RealDataPlan,
    ::testing::Values(RealCase{"SasakiSeK", DataSet::Sasaki, 34, "SE", 0, true},
                      RealCase{"SasakiBrK", DataSet::Sasaki, 35, "BR", 0, true},
                      RealCase{"SasakiHgL3", DataSet::Sasaki, 80, "HG", 3, false},
                      RealCase{"SasakiUL3", DataSet::Sasaki, 92, "U", 3, true},
                      RealCase{"BrennanCowanSeK", DataSet::BrennanCowan, 34, "SE", 0, true},
                      RealCase{"BrennanCowanBrK", DataSet::BrennanCowan, 35, "BR", 0, true},
                      RealCase{"BrennanCowanHgL3", DataSet::BrennanCowan, 80, "HG", 3, true},
                      RealCase{"BrennanCowanUL3", DataSet::BrennanCowan, 92, "U", 3, true}),
    [](const ::testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

// The points the free-atom tables put at the edge, as read off the files by hand.
TEST(RealDataPlanAnchors, PeakAndInflectionWhereTheTablesPutThem) {
    const std::string data = VORTELA_DATA_DIR;
    PlanRequest request;
    const ElementTables se = readElementTables(data, DataSet::Sasaki, 34);
    const WavelengthPlan sePlan = planWavelengths(*se.curve, se.edges, request);
    EXPECT_NEAR(sePlan.at(WavelengthRole::Peak).energy, 12659.2, 0.01);
    EXPECT_NEAR(sePlan.at(WavelengthRole::Inflection).energy, 12659.2, 0.01);

    request.edge = 3;
    const ElementTables hg = readElementTables(data, DataSet::Sasaki, 80);
    const WavelengthPlan hgPlan = planWavelengths(*hg.curve, hg.edges, request);
    EXPECT_NEAR(hgPlan.at(WavelengthRole::Peak).energy, 12285.4, 0.01);
    EXPECT_NEAR(hgPlan.at(WavelengthRole::Inflection).energy, 12284.2, 0.01);

    request.edge = 0;
    const ElementTables seBc = readElementTables(data, DataSet::BrennanCowan, 34);
    EXPECT_EQ(planWavelengths(*seBc.curve, seBc.edges, request).coarseNote,
              "the table's points are 53 eV apart here: it cannot place peak and inflection apart");
}

TEST(RealDataPlanAnchors, ElementsOutsideATableOrMissingFilesAreNamed) {
    EXPECT_THROW(
        {
            try {
                readElementTables(VORTELA_DATA_DIR, DataSet::Sasaki, 1);
            } catch (const PlanError& error) {
                EXPECT_STREQ(error.what(), "H is not in sasaki.an (Sasaki).");
                throw;
            }
        },
        PlanError);
    EXPECT_THROW(
        {
            try {
                readElementTables(
                    (fs::temp_directory_path() / "vortela-plan-no-such-folder").string(),
                    DataSet::BrennanCowan, 34);
            } catch (const std::system_error& error) {
                EXPECT_NE(std::string(error.what()).find("brcow.an"), std::string::npos);
                throw;
            }
        },
        std::system_error);
}

} // namespace
} // namespace vortela
