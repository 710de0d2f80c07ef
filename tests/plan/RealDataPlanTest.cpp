// Peak, inflection and remotes on the real data files, checked against a scan of those files
// that this test makes on its own: a few lines that read the records and the edge table
// directly, sharing nothing with the program's readers or the planner's rules.

#include "data/DataSet.h"
#include "plan/PlanSource.h"
#include "plan/WavelengthPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    bool inseparable; // by the file's points: the same point, neighbours, or within the bandwidth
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
    EXPECT_EQ(plan.peakAndInflectionInseparable, c.inseparable);
    EXPECT_EQ(plan.separationNote.empty(), !c.inseparable);
}

INSTANTIATE_TEST_SUITE_P(
    FourEdgesTwoDataSets, RealDataPlan,
    ::testing::Values(RealCase{"SasakiSeK", DataSet::Sasaki, 34, "SE", 0, true},
                      RealCase{"SasakiBrK", DataSet::Sasaki, 35, "BR", 0, true},
                      // 1.2 eV apart, within the monochromator's 1.7 eV.
                      RealCase{"SasakiHgL3", DataSet::Sasaki, 80, "HG", 3, true},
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
    EXPECT_EQ(planWavelengths(*seBc.curve, seBc.edges, request).separationNote,
              "Peak and inflection fall on the same tabulated point (12669.0 eV): a free-atom "
              "table cannot separate them; a fluorescence scan on the sample must.");
}

class RealDataSeparation : public ::testing::TestWithParam<RealCase> {};

// Every free-atom table puts peak and inflection on its jump; whenever the two are no separate
// wavelengths, by the file's own points, the plan says a scan must separate them, and a plan
// from a scan never does.
TEST_P(RealDataSeparation, NoteWheneverPeakAndInflectionAreOneWavelength) {
    const RealCase& c = GetParam();
    const fs::path data = VORTELA_DATA_DIR;
    const std::vector<ScannedPoint> curve = scanRecord(data / factorFileName(c.dataSet), c.symbol);
    const double edge = scanEdge(data / "wedges.txt", c.symbol, c.edge);
    ASSERT_FALSE(curve.empty());

    const ElementTables tables = readElementTables(data.string(), c.dataSet, c.z);
    PlanRequest request;
    request.edge = c.edge;
    const WavelengthPlan plan = planWavelengths(*tables.curve, tables.edges, request);
    const double peak = plan.at(WavelengthRole::Peak).energy;
    const double inflection = plan.at(WavelengthRole::Inflection).energy;
    const bool pointBetween = std::any_of(curve.begin(), curve.end(), [&](const ScannedPoint& p) {
        return p.energy > std::min(peak, inflection) && p.energy < std::max(peak, inflection);
    });
    const bool oneWavelength = std::abs(peak - inflection) < 1.4e-4 * edge || !pointBetween;
    EXPECT_EQ(oneWavelength, c.inseparable) << "peak " << peak << ", inflection " << inflection;
    EXPECT_EQ(plan.peakAndInflectionInseparable, c.inseparable);
    EXPECT_EQ(plan.separationNote.empty(), !c.inseparable) << plan.separationNote;
    if (c.inseparable) {
        EXPECT_NE(plan.separationNote.find("a free-atom table cannot separate them; a "
                                           "fluorescence scan on the sample must."),
                  std::string::npos);
    }
    EXPECT_EQ(plan.at(WavelengthRole::Peak).dispersiveRatio.has_value(), !c.inseparable);

    request.curveSource = CurveSource::MeasuredScan;
    EXPECT_EQ(planWavelengths(*tables.curve, tables.edges, request).separationNote, "");
}

INSTANTIATE_TEST_SUITE_P(
    FourEdgesFiveDataSets, RealDataSeparation,
    ::testing::Values(RealCase{"SasakiSeK", DataSet::Sasaki, 34, "SE", 0, true},
                      RealCase{"SasakiZnK", DataSet::Sasaki, 30, "ZN", 0, true},
                      RealCase{"SasakiPtL3", DataSet::Sasaki, 78, "PT", 3, true},
                      RealCase{"SasakiGdL3", DataSet::Sasaki, 64, "GD", 3, true},
                      RealCase{"BrennanCowanSeK", DataSet::BrennanCowan, 34, "SE", 0, true},
                      RealCase{"BrennanCowanZnK", DataSet::BrennanCowan, 30, "ZN", 0, true},
                      RealCase{"BrennanCowanPtL3", DataSet::BrennanCowan, 78, "PT", 3, true},
                      RealCase{"BrennanCowanGdL3", DataSet::BrennanCowan, 64, "GD", 3, true},
                      RealCase{"HenkeSeK", DataSet::Henke, 34, "SE", 0, true},
                      RealCase{"HenkeZnK", DataSet::Henke, 30, "ZN", 0, true},
                      RealCase{"HenkePtL3", DataSet::Henke, 78, "PT", 3, true},
                      RealCase{"HenkeGdL3", DataSet::Henke, 64, "GD", 3, true},
                      RealCase{"CromerLibermanSeK", DataSet::CromerLiberman, 34, "SE", 0, true},
                      RealCase{"CromerLibermanZnK", DataSet::CromerLiberman, 30, "ZN", 0, true},
                      RealCase{"CromerLibermanPtL3", DataSet::CromerLiberman, 78, "PT", 3, true},
                      RealCase{"CromerLibermanGdL3", DataSet::CromerLiberman, 64, "GD", 3, true},
                      // Chantler's f'' goes on rising for tens of eV past the jump: his peak is a
                      // wavelength of its own, above the inflection.
                      RealCase{"ChantlerSeK", DataSet::Chantler, 34, "SE", 0, false},
                      RealCase{"ChantlerZnK", DataSet::Chantler, 30, "ZN", 0, false},
                      RealCase{"ChantlerPtL3", DataSet::Chantler, 78, "PT", 3, false},
                      RealCase{"ChantlerGdL3", DataSet::Chantler, 64, "GD", 3, false}),
    [](const ::testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

// With its edge points kept clear of the divergence, the computed set's dispersive signal comes
// near the tabulations' (it was twice Sasaki's while a point sat on the edge). Against the
// inflection the high remote gives, Se K, 3.05 % where Sasaki gives 2.80 %: f' 0.3 eV from the
// edge is -10.4 e where Sasaki's deepest point, 1.4 eV from it, is -9.8 e. The low remotes differ
// more (2.56 against 2.24 %), as they fall 19 eV apart on the two grids.
TEST(RealDataPlanAnchors, ComputedSetsDispersiveSignalAgreesWithSasaki) {
    const std::string data = VORTELA_DATA_DIR;
    const PlanRequest request;
    const ElementTables computed = readElementTables(data, DataSet::CromerLiberman, 34);
    const ElementTables sasaki = readElementTables(data, DataSet::Sasaki, 34);
    const WavelengthPlan computedPlan = planWavelengths(*computed.curve, computed.edges, request);
    const WavelengthPlan sasakiPlan = planWavelengths(*sasaki.curve, sasaki.edges, request);
    const Real high = *sasakiPlan.at(WavelengthRole::HighRemote).dispersiveRatio;
    EXPECT_NEAR(*computedPlan.at(WavelengthRole::HighRemote).dispersiveRatio, high, 0.1 * high);
    const Real low = *sasakiPlan.at(WavelengthRole::LowRemote).dispersiveRatio;
    EXPECT_NEAR(*computedPlan.at(WavelengthRole::LowRemote).dispersiveRatio, low, 0.2 * low);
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
