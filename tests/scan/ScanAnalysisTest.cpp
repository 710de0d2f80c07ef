#include "scan/ScanAnalysis.h"
#include "data/DataSet.h"
#include "plan/PlanSource.h"
#include "scan/ScanError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace vortela {
namespace {

const std::string DataFolder = VORTELA_DATA_DIR;
const std::filesystem::path XdiFolder = VORTELA_XDI_DIR;

constexpr int Selenium = 34;

// Energies as a scan takes them: 5 eV apart far from the edge, 0.5 eV within it.
std::vector<Real> scanEnergies(Real edge, Real below, Real above) {
    std::vector<Real> energies;
    for (Real e = edge - below; e <= edge + above; e += std::abs(e - edge) <= 40 ? 0.5 : 5) {
        energies.push_back(e);
    }
    return energies;
}

TEST(ScanAnalysisTest, SyntheticScanGivesTheTableBack) {
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, Selenium);
    const Real edge = tables.edges[0];
    constexpr Real Scale = 0.8;
    constexpr Real Offset = 0.3;
    constexpr Real Slope = 1e-4;

    MeasuredScan scan;
    scan.fileName = "synthetic.xdi";
    scan.energy = scanEnergies(edge, 250, 400);
    const TableAtScan table = tableAtEnergies(*tables.curve, edge, scan.energy);
    std::mt19937 generator(20051);
    std::uniform_real_distribution<Real> noise(-1e-3, 1e-3);
    for (std::size_t k = 0; k < scan.energy.size(); ++k) {
        const Real mu = table.f2[k] / Scale - Offset - Slope * (scan.energy[k] - edge);
        scan.mu.push_back(mu * (1 + noise(generator)));
    }

    const ScanResult result = analyseScan(scan, *tables.curve, 0, edge, DataSet::CromerLiberman);
    ASSERT_EQ(result.points.size(), scan.energy.size());
    EXPECT_NEAR(result.summary.fit.scale, Scale, 0.01);
    EXPECT_LT(result.summary.fit.rmsResidual, 0.01);
    for (const ScanPoint& point : result.points) {
        SCOPED_TRACE("E = " + std::to_string(point.energy));
        EXPECT_NEAR(point.f2Scan, point.f2Table, 0.05);
        EXPECT_NEAR(point.f1Scan, point.f1Table, 0.1);
        EXPECT_NEAR(point.wavelength * point.energy, 12398.42, 1e-6);
    }
}

TEST(ScanAnalysisTest, TableIsTakenOnEachSideOfItsEdge) {
    // The computed table puts a point on the edge, where f' is singular; neither it nor the
    // other side of the jump may reach the points around it.
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, Selenium);
    const Real edge = tables.edges[0];
    const std::vector<Real> energies = {edge - 30,  edge - 0.6, edge - 0.1,
                                        edge + 0.1, edge + 0.6, edge + 30};
    const TableAtScan table = tableAtEnergies(*tables.curve, edge, energies);
    for (std::size_t k = 0; k < energies.size(); ++k) {
        SCOPED_TRACE("E = " + std::to_string(energies[k]));
        EXPECT_GT(table.f1[k], -12);
        EXPECT_EQ(table.f2[k] > 2, energies[k] > table.edgeEnergy);
    }
    EXPECT_NEAR(table.edgeEnergy, edge, 1);
    // Points on one side follow the table's own straight pieces.
    EXPECT_LT(std::abs(table.f1[1] - table.f1[0]), 6);
}

// μ between the scan's points.
Real muAt(const MeasuredScan& scan, Real energy) {
    const auto upper = std::upper_bound(scan.energy.begin(), scan.energy.end(), energy);
    const auto b = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(upper - scan.energy.begin(), 1, scan.energy.size() - 1));
    const std::size_t a = b - 1;
    return scan.mu[a] + (scan.mu[b] - scan.mu[a]) * (energy - scan.energy[a]) /
                            (scan.energy[b] - scan.energy[a]);
}

// Where μ rises most steeply within 40 eV of the edge, its slope taken over 4 eV (about the
// width of the core hole and the monochromator together), so that noise between two points
// cannot win.
Real steepestRise(const MeasuredScan& scan, Real edge) {
    constexpr Real Span = 4;
    Real steepest = -1e300;
    Real where = 0;
    for (Real e = edge - 40; e <= edge + 40; e += 0.1) {
        const Real slope = (muAt(scan, e + Span / 2) - muAt(scan, e - Span / 2)) / Span;
        if (slope > steepest) {
            steepest = slope;
            where = e;
        }
    }
    return where;
}

// The energies of the local minima of f'_scan.
std::vector<Real> dipsOfF1(const ScanResult& result) {
    std::vector<Real> dips;
    for (std::size_t k = 1; k + 1 < result.points.size(); ++k) {
        if (result.points[k].f1Scan < result.points[k - 1].f1Scan &&
            result.points[k].f1Scan < result.points[k + 1].f1Scan) {
            dips.push_back(result.points[k].energy);
        }
    }
    return dips;
}

TEST(ScanAnalysisTest, MetalFoilsMatchTheTableAwayFromTheEdge) {
    struct Case {
        const char* file;
        // Cobalt's sharp pre-edge shoulder is its steepest rise; f' dips there, but dips
        // deeper where the larger main rise follows, 8 eV higher.
        bool deepestDipAtTheSteepestRise;
    };
    const Case cases[] = {{"co_metal_rt.xdi", false}, {"cu_metal_rt.xdi", true},
                          {"fe_metal_rt.xdi", true},  {"ni_metal_rt.xdi", true},
                          {"zn_znse_rt.xdi", true},   {"pt_metal_rt.xdi", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (XdiFolder / "data" / c.file).string();
        const ScanResult result = analyseScanFile(path, {}, DataFolder);
        const ScanSummary& summary = result.summary;
        Real difference = 0;
        int count = 0;
        for (const ScanPoint& point : result.points) {
            if (point.energy < summary.edgeEnergy - 60 || point.energy > summary.edgeEnergy + 150) {
                difference += std::abs(point.f2Scan - point.f2Table);
                ++count;
            }
        }
        ASSERT_GT(count, 10);
        EXPECT_LT(difference / count, 0.25);
        EXPECT_GT(summary.fit.scale, 0);
        EXPECT_GT(summary.fit.belowPoints, 1);
        EXPECT_GT(summary.fit.abovePoints, 1);

        const MeasuredScan scan = measureAbsorption(readScanFile(path), {});
        const Real rise = steepestRise(scan, summary.edgeEnergy);
        if (c.deepestDipAtTheSteepestRise) {
            EXPECT_NEAR(summary.inflectionEnergy, rise, 2);
        } else {
            const std::vector<Real> dips = dipsOfF1(result);
            EXPECT_TRUE(std::any_of(dips.begin(), dips.end(),
                                    [&](Real dip) { return std::abs(dip - rise) <= 2; }));
            EXPECT_LT(std::abs(summary.inflectionEnergy - rise), 10);
        }
        EXPECT_GT(summary.peakF2, summary.inflectionF1);
    }
}

class ScanFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("vortela-scan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path folder_;
};

// A transmission scan of `element`'s `edge` around `centre`, with a step of μ at centre.
std::string transmissionScan(const std::string& header, Real centre) {
    std::string text = "# XDI/1.0\n# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n" +
                       header + "#----\n";
    for (Real e : scanEnergies(centre, 200, 300)) {
        const Real mu = 0.5 + (e > centre ? 1.0 : 0.0) + 1e-4 * (e - centre);
        text += std::to_string(e) + " 100000 " + std::to_string(100000 * std::exp(-mu)) + "\n";
    }
    return text;
}

ScanOptions optionsFor(std::string element, std::string edge,
                       DataSet dataSet = DataSet::CromerLiberman) {
    ScanOptions options;
    options.element = std::move(element);
    options.edge = std::move(edge);
    options.dataSet = dataSet;
    return options;
}

TEST_F(ScanFileFixture, ElementAndEdgeFromTheHeaderOrTheOptions) {
    const std::string path =
        write("se.xdi", transmissionScan("# Element.symbol: Se\n# Element.edge: K\n", 12658));
    const ScanResult fromHeader = analyseScanFile(path, {}, DataFolder);
    EXPECT_EQ(fromHeader.summary.symbol, "Se");
    EXPECT_EQ(fromHeader.summary.edge, 0);
    EXPECT_EQ(fromHeader.fileName, "se.xdi");
    EXPECT_NEAR(fromHeader.summary.inflectionEnergy, 12658, 2);
    EXPECT_NEAR(fromHeader.summary.peakEnergy, 12658, 5);

    const std::string bare = write("bare.txt", transmissionScan("", 12658));
    const ScanResult fromOptions =
        analyseScanFile(bare, optionsFor("34", "k", DataSet::Henke), DataFolder);
    EXPECT_EQ(fromOptions.summary.symbol, "Se");
    EXPECT_EQ(fromOptions.summary.dataSet, DataSet::Henke);
}

TEST_F(ScanFileFixture, ScansThatCannotGiveFactorsAreRefused) {
    struct Case {
        const char* name;
        std::string header;
        Real centre;
        ScanOptions options;
        const char* message;
    };
    const Case cases[] = {
        {"no element",
         "# Element.edge: K\n",
         12658,
         {},
         "case.xdi: the file does not name its element (Element.symbol); give the element"},
        {"no edge",
         "# Element.symbol: Se\n",
         12658,
         {},
         "case.xdi: the file does not name its edge (Element.edge); give the edge"},
        {"an edge the tables lack",
         "# Element.symbol: Se\n# Element.edge: N3\n",
         12658,
         {},
         "case.xdi: the N3 edge is not one the data sets know (K, L1, L2, L3, M1, M2)"},
        {"not an element", "", 12658, optionsFor("Xx", "K"), "case.xdi: \"Xx\" is not an element"},
        {"an element the data set lacks", "", 12658, optionsFor("H", "K"),
         "case.xdi: H is not in crolib.an"},
        {"the scan lies above the edge",
         "# Element.symbol: Se\n# Element.edge: K\n",
         13400,
         {},
         "case.xdi: the scan covers 13200.0 to 13695.5 eV but does not reach from 25 eV below "
         "to as far above the Se K edge at 12658.0 eV"},
        {"the option wins over the header", "# Element.symbol: Se\n# Element.edge: K\n", 12658,
         optionsFor("Zn", ""),
         "case.xdi: the scan covers 12458.0 to 12953.5 eV but does not reach from 25 eV below "
         "to as far above the Zn K edge at 9659.0 eV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("case.xdi", transmissionScan(c.header, c.centre));
        try {
            analyseScanFile(path, c.options, DataFolder);
            ADD_FAILURE() << "accepted";
        } catch (const ScanError& error) {
            EXPECT_EQ(error.kind(), ScanErrorKind::Unusable);
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        }
    }
}

TEST(ScanAnalysisTest, ScalingNeedsPointsOnBothSidesAndARisingSignal) {
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, Selenium);
    const Real edge = tables.edges[0];
    const auto step = [](Real e) { return e > 12658 ? 2.0 : 1.0; };
    struct Case {
        const char* name;
        std::vector<Real> energy;
        std::function<Real(Real)> mu;
        FitRanges ranges;
        const char* message;
    };
    const Case cases[] = {
        {"not 25 eV below",
         scanEnergies(edge, 15, 300),
         step,
         {},
         "does not reach from 25 eV below to as far above the Se K edge"},
        {"not 25 eV above",
         scanEnergies(edge, 200, 20),
         step,
         {},
         "does not reach from 25 eV below to as far above the Se K edge"},
        {"ranges holding no points",
         scanEnergies(edge, 200, 300),
         step,
         {EdgeRange{-300, -250}, EdgeRange{30, 31}},
         "too few points away from the edge (12658.0 eV) to scale the scan: 0 from edge - 300.0 "
         "to edge - 250.0 eV and 3 from edge + 30.0 to edge + 31.0 eV; two of each are needed"},
        {"a flat signal",
         scanEnergies(edge, 200, 300),
         [](Real) { return 1.0; },
         {},
         "the signal is flat or a straight line in energy"},
        {"a straight line",
         scanEnergies(edge, 200, 300),
         [](Real e) { return 1e-3 * e; },
         {},
         "the signal is flat or a straight line in energy"},
        {"a falling signal",
         scanEnergies(edge, 200, 300),
         [](Real e) { return e > 12658 ? 1.0 : 2.0; },
         {},
         "the signal falls where the table's f''"},
        {"a rise lost in noise",
         scanEnergies(edge, 200, 300),
         [](Real e) { return 1.0 + 0.02 * (e > 12658) + 0.1 * std::sin(e * 7.3); },
         {},
         "the signal's rise across the edge is lost in its noise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredScan scan;
        scan.fileName = "case.xdi";
        scan.energy = c.energy;
        for (Real e : c.energy) {
            scan.mu.push_back(c.mu(e));
        }
        try {
            analyseScan(scan, *tables.curve, 0, edge, DataSet::CromerLiberman, c.ranges);
            ADD_FAILURE() << "accepted";
        } catch (const ScanError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace vortela
