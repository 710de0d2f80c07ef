/*
 * Checks the analysis that turns an X-ray absorption scan around an edge into f' and f'' on the
 * scale of tabulated values. Many tests work backwards: they take f'' from a data set's curve,
 * turn it into a signal with a known scale, offset and slope, and expect the analysis to recover
 * them. Others run measured scans of metals and a zinc compound, or write small scan files to a
 * temporary folder to follow the path from header and options to a result or a ScanError. The
 * helpers between the tests make energy grids, interpolate signals and find features independently
 * of the analysis, so expected values do not come from the code under test.
 */
#include "scan/ScanAnalysis.h"
#include "data/DataSet.h"
#include "data/NumberText.h"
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

// Both macros must come from the build as string literals: the first names the folder of the data
// sets, the second a folder whose "data" subfolder holds the measured scans.
const std::string DataFolder = VORTELA_DATA_DIR;
const std::filesystem::path XdiFolder = VORTELA_XDI_DIR;

constexpr int Selenium = 34;

// Energies as a scan takes them: 5 eV apart far from the edge, 0.5 eV within it.
std::vector<Real> scanEnergies(Real edge, Real below, Real above) {
    // The step is chosen from the current point, so the grid leaves the fine region at the first
    // point past 40 eV. For below = 200 and above = 300 it runs edge - 200, -195, ... -40, -39.5,
    // ... +40, +40.5, +45.5, ... +295.5. The last point is therefore not edge + above, and the
    // refusal messages expected further down depend on this.
    std::vector<Real> energies;
    for (Real e = edge - below; e <= edge + above; e += std::abs(e - edge) <= 40 ? 0.5 : 5) {
        energies.push_back(e);
    }
    return energies;
}

TEST(ScanAnalysisTest, ALongAnalysisAnswersItsCallersPoll) {
    // A quick-EXAFS scan of 40 000 points, 0.025 eV apart: its transforms poll the caller, and
    // what the poll throws (the Python module's Ctrl-C) ends the analysis there.
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, Selenium);
    const Real edge = tables.edges[0];
    MeasuredScan scan;
    scan.fileName = "quick.xdi";
    // The points run from edge - 400 to edge + 599.975 eV. Computing each from k, not by adding up
    // steps, keeps rounding errors from piling up over 40 000 points.
    for (int k = 0; k < 40000; ++k) {
        scan.energy.push_back(edge - 400 + k * 0.025);
    }
    const TableAtScan table = tableAtEnergies(*tables.curve, edge, scan.energy);
    for (std::size_t k = 0; k < scan.energy.size(); ++k) {
        // μ = 2·f'' + 0.1 turned round is f'' = 0.5·μ - 0.05, hence the scale of 0.5 expected
        // below.
        scan.mu.push_back(table.f2[k] * 2 + 0.1);
    }
    int polls = 0;
    const ScanResult result = analyseScan(scan, *tables.curve, 0, edge, DataSet::CromerLiberman, {},
                                          [&polls] { ++polls; });
    EXPECT_GE(polls, 4); // each of the four transforms at least once
    EXPECT_NEAR(result.summary.fit.scale, 0.5, 1e-3);

    // An empty type of the test's own, unrelated to std::exception: EXPECT_THROW passes only if
    // the very object the poll throws comes out, not a ScanError put in its place.
    struct Interrupted {};
    EXPECT_THROW(analyseScan(scan, *tables.curve, 0, edge, DataSet::CromerLiberman, {},
                             [] { throw Interrupted{}; }),
                 Interrupted);
}

// Turning the formula for μ round gives f'' = Scale·(μ + Offset + Slope·(E - edge)), so the fit
// must find Scale itself. Offset and Slope are in units of μ here, unlike those of scanFromTable,
// which are in units of f''.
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
    // A fixed seed makes the generator's sequence the same in every run; the noise changes μ by at
    // most one part in a thousand.
    std::mt19937 generator(20051);
    std::uniform_real_distribution<Real> noise(-1e-3, 1e-3);
    for (std::size_t k = 0; k < scan.energy.size(); ++k) {
        const Real mu = table.f2[k] / Scale - Offset - Slope * (scan.energy[k] - edge);
        scan.mu.push_back(mu * (1 + noise(generator)));
    }

    const ScanResult result = analyseScan(scan, *tables.curve, 0, edge, DataSet::CromerLiberman);
    // The size is asserted first because the loop would pass without a word on a result that had
    // dropped points or held none.
    ASSERT_EQ(result.points.size(), scan.energy.size());
    EXPECT_NEAR(result.summary.fit.scale, Scale, 0.01);
    EXPECT_LT(result.summary.fit.rmsResidual, 0.01);
    for (const ScanPoint& point : result.points) {
        SCOPED_TRACE("E = " + std::to_string(point.energy));
        EXPECT_NEAR(point.f2Scan, point.f2Table, 0.05);
        EXPECT_NEAR(point.f1Scan, point.f1Table, 0.1);
        // For a photon, wavelength times energy is the constant hc, 12398.42 in eV·Å, whatever the
        // scan holds.
        EXPECT_NEAR(point.wavelength * point.energy, 12398.42, 1e-6);
    }
}

TEST(ScanAnalysisTest, TableIsTakenOnEachSideOfItsEdge) {
    // The computed table puts a point on the edge, where f' is singular; neither it nor the
    // other side of the jump may reach the points around it.
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, Selenium);
    const Real edge = tables.edges[0];
    // The pairs close in on the edge from both sides, 30, 0.6 and 0.1 eV away, so the inner ones
    // fall where interpolating across the jump would mix the two sides.
    const std::vector<Real> energies = {edge - 30,  edge - 0.6, edge - 0.1,
                                        edge + 0.1, edge + 0.6, edge + 30};
    const TableAtScan table = tableAtEnergies(*tables.curve, edge, energies);
    for (std::size_t k = 0; k < energies.size(); ++k) {
        SCOPED_TRACE("E = " + std::to_string(energies[k]));
        EXPECT_GT(table.f1[k], -12);
        // An f'' of 2 lies between the levels before and after the jump. The side is judged by
        // table.edgeEnergy, not by edge, because the two may differ by up to 1 eV and the
        // innermost points are just 0.1 eV from edge.
        EXPECT_EQ(table.f2[k] > 2, energies[k] > table.edgeEnergy);
    }
    EXPECT_NEAR(table.edgeEnergy, edge, 1);
    // Points on one side follow the table's own straight pieces.
    EXPECT_LT(std::abs(table.f1[1] - table.f1[0]), 6);
}

// μ between the scan's points.
Real muAt(const MeasuredScan& scan, Real energy) {
    // upper_bound finds the first point above the energy, so the pair a, b encloses it. The clamp
    // keeps b from 1 to size - 1: an energy before the first point gives b = 1, one at or past the
    // last gives size - 1, and the end segment is then extended in a straight line. The scan needs
    // at least two points in ascending order.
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
    // Starting this low lets the first slope win even when the signal falls throughout. The strict
    // comparison below keeps the lowest energy among equal slopes.
    Real steepest = -1e300;
    Real where = 0;
    // The 0.1 eV grid is finer than the scans' own points, which works because muAt interpolates.
    // At the ends it asks for μ up to 42 eV from the edge.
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
    // Writing k + 1 < size instead of k < size - 1 matters for an empty result, where the unsigned
    // subtraction would wrap round. The first and last points cannot count as dips, and neither
    // can a flat bottom of two equal points, as both comparisons are strict.
    for (std::size_t k = 1; k + 1 < result.points.size(); ++k) {
        if (result.points[k].f1Scan < result.points[k - 1].f1Scan &&
            result.points[k].f1Scan < result.points[k + 1].f1Scan) {
            dips.push_back(result.points[k].energy);
        }
    }
    return dips;
}

// The measured f'' must follow the table well away from the edge, where the fine structure is
// weak, and the deepest dip of f' must sit where μ itself rises most steeply. The second check
// takes the rise from the signal directly, so it does not lean on the analysis it tests.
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
            // From 60 eV below to 150 eV above the edge a real sample's white line and
            // oscillations depart from the table's free-atom values, so these points are kept out
            // of the mean.
            if (point.energy < summary.edgeEnergy - 60 || point.energy > summary.edgeEnergy + 150) {
                difference += std::abs(point.f2Scan - point.f2Table);
                ++count;
            }
        }
        // An assertion, not an expectation, because the next line divides by count.
        ASSERT_GT(count, 10);
        EXPECT_LT(difference / count, 0.25);
        EXPECT_GT(summary.fit.scale, 0);
        EXPECT_GT(summary.fit.belowPoints, 1);
        EXPECT_GT(summary.fit.abovePoints, 1);

        // The file is read a second time to get its bare μ, as the ScanResult holds factors and
        // not the signal.
        const MeasuredScan scan = measureAbsorption(readScanFile(path), {});
        const Real rise = steepestRise(scan, summary.edgeEnergy);
        if (c.deepestDipAtTheSteepestRise) {
            EXPECT_NEAR(summary.inflectionEnergy, rise, 2);
        } else {
            // For cobalt some local dip must lie within 2 eV of the steepest rise, while the
            // reported inflection may lie on the main rise instead; the looser 10 eV leaves room
            // for the 8 eV between them.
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
        // The test's name is part of the folder's, so two tests of this fixture in one run never
        // write to the same place. TearDown removes the folder with all it holds, also after a
        // failed assertion.
        folder_ =
            std::filesystem::temp_directory_path() /
            ("vortela-scan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        // The stream is a temporary that closes, and so flushes, at the end of this statement; the
        // file is complete before its path is handed back to be read.
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path folder_;
};

// A transmission scan of `element`'s `edge` around `centre`, with a step of μ at centre.
std::string transmissionScan(const std::string& header, Real centre) {
    // The header goes in before the closing "#----" line, so each of its lines must start with #
    // and end with a newline. An empty header gives a file that names neither element nor edge.
    std::string text = "# XDI/1.0\n# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n" +
                       header + "#----\n";
    for (Real e : scanEnergies(centre, 200, 300)) {
        // The transmitted intensity is i0·exp(-μ), so ln(i0/itrans) gives μ back. At the centre
        // itself μ is 0.5 and itrans about 60653; the strict comparison puts the step after that
        // point, and half an eV higher μ is just over 1.5 and itrans about 22312.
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

// The two ways to name the same edge must agree: the header's symbol and K, or options giving the
// atomic number and a lower-case letter. Both come out as the symbol Se, and the K edge is index
// 0.
TEST_F(ScanFileFixture, ElementAndEdgeFromTheHeaderOrTheOptions) {
    const std::string path =
        write("se.xdi", transmissionScan("# Element.symbol: Se\n# Element.edge: K\n", 12658));
    const ScanResult fromHeader = analyseScanFile(path, {}, DataFolder);
    EXPECT_EQ(fromHeader.summary.symbol, "Se");
    EXPECT_EQ(fromHeader.summary.edge, 0);
    EXPECT_EQ(fromHeader.fileName, "se.xdi");
    EXPECT_NEAR(fromHeader.summary.inflectionEnergy, 12658, 2);
    EXPECT_NEAR(fromHeader.summary.peakEnergy, 12658, 5);

    // This file's header names neither element nor edge, so the result can only have taken them
    // from the options.
    const std::string bare = write("bare.txt", transmissionScan("", 12658));
    const ScanResult fromOptions =
        analyseScanFile(bare, optionsFor("34", "k", DataSet::Henke), DataFolder);
    EXPECT_EQ(fromOptions.summary.symbol, "Se");
    EXPECT_EQ(fromOptions.summary.dataSet, DataSet::Henke);
}

// Each file is refused for a different reason, and the test fixes both the kind of the error and
// the start of its text, which names the file and tells the user what to supply or what does not
// fit.
TEST_F(ScanFileFixture, ScansThatCannotGiveFactorsAreRefused) {
    struct Case {
        const char* name;
        std::string header;
        Real centre;
        ScanOptions options;
        const char* message;
    };
    // The energies in the messages follow from scanEnergies: a centre of 13400 gives 13400 - 200 =
    // 13200.0 to 13400 + 295.5 = 13695.5 eV, wholly above the Se K edge at 12658.0. In the last
    // case the header says Se but the options say Zn, and the message must speak of the Zn edge at
    // 9659.0 eV, far below the scan's first point at 12458.0.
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
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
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
    // The step is written at 12658 and not at edge; it has to match the Se K energy the tables
    // give, which the expected messages show as 12658.0.
    const auto step = [](Real e) { return e > 12658 ? 2.0 : 1.0; };
    struct Case {
        const char* name;
        std::vector<Real> energy;
        std::function<Real(Real)> mu;
        FitRanges ranges;
        const char* message;
    };
    // In the case with its own ranges the scan starts at edge - 200, so nothing falls from -300 to
    // -250, while 30, 30.5 and 31 fall in the upper range with both its ends counted: 0 and 3
    // points. In the noise case a rise of 0.02 stands against a ripple of amplitude 0.1, so the
    // two sides cannot be told apart.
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
            // Searched for anywhere in the text, as these messages are fragments that leave out
            // the file name at the start.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// A scan made from the table: μ = (f''_table − Offset − Slope·(E − edge))/Scale at energies.
constexpr Real Scale = 0.8;
constexpr Real Offset = 0.3;
constexpr Real Slope = 1e-4;

// The analysis should find f'' = Scale·μ + Offset + Slope·(E - edge) again. With f'' = 3.9 at the
// edge, for example, μ is (3.9 - 0.3)/0.8 = 4.5, and 0.8·4.5 + 0.3 gives 3.9 back.
MeasuredScan scanFromTable(const ElementTables& tables, std::vector<Real> energies) {
    const Real edge = tables.edges[0];
    MeasuredScan scan;
    scan.fileName = "synthetic.xdi";
    scan.energy = std::move(energies);
    // Uses scan.energy because energies has been moved from by now.
    const TableAtScan table = tableAtEnergies(*tables.curve, edge, scan.energy);
    for (std::size_t k = 0; k < scan.energy.size(); ++k) {
        scan.mu.push_back((table.f2[k] - Offset - Slope * (scan.energy[k] - edge)) / Scale);
    }
    return scan;
}

// Mean and standard deviation.
std::pair<Real, Real> meanAndDeviation(const std::vector<Real>& values) {
    Real mean = 0;
    for (Real v : values) {
        mean += v;
    }
    mean /= static_cast<Real>(values.size());
    Real squares = 0;
    for (Real v : values) {
        squares += (v - mean) * (v - mean);
    }
    // Dividing by n - 1 gives the deviation estimated from a sample and needs at least two values.
    // For 1 and 3 the mean is 2, the squares add up to 2 and the deviation is √2.
    return {mean, std::sqrt(squares / static_cast<Real>(values.size() - 1))};
}

// Twenty copies of one clean scan get independent noise of 1 %. Their mean must meet the
// noise-free result, which shows there is no bias, and their scatter must match the uncertainty
// stated by the single results.
TEST(ScanAnalysisTest, NoiseInTheSignalLeavesTheResultUnbiasedAndWithinItsUncertainty) {
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, Selenium);
    const Real edge = tables.edges[0];
    const MeasuredScan clean = scanFromTable(tables, scanEnergies(edge, 250, 400));
    // A point on the white line and one on the edge's dip of f'.
    const std::size_t peakAt = static_cast<std::size_t>(
        std::lower_bound(clean.energy.begin(), clean.energy.end(), edge + 5) -
        clean.energy.begin());
    // Both indices count along clean.energy and are used on result.points, which works only while
    // the analysis keeps every point. The size assertion in the loop guards this.
    const std::size_t dipAt = static_cast<std::size_t>(
        std::lower_bound(clean.energy.begin(), clean.energy.end(), edge) - clean.energy.begin());
    std::vector<Real> scales, f2AtPeak, f1AtDip, f2Sigmas, f1Sigmas;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        MeasuredScan scan = clean;
        std::mt19937 generator(seed);
        // The generator's numbers are fixed by the standard but the way a normal distribution uses
        // them is not, so the values may differ between standard libraries; the tolerances below
        // must allow for that.
        std::normal_distribution<Real> noise(0, 0.01);
        for (Real& mu : scan.mu) {
            mu *= 1 + noise(generator);
        }
        const ScanResult result =
            analyseScan(scan, *tables.curve, 0, edge, DataSet::CromerLiberman);
        ASSERT_EQ(result.points.size(), scan.energy.size()) << result.warnings[0];
        scales.push_back(result.summary.fit.scale);
        f2AtPeak.push_back(result.points[peakAt].f2Scan);
        f1AtDip.push_back(result.points[dipAt].f1Scan);
        f2Sigmas.push_back(result.points[peakAt].f2Sigma);
        f1Sigmas.push_back(result.points[dipAt].f1Sigma);
    }
    const ScanResult exact = analyseScan(clean, *tables.curve, 0, edge, DataSet::CromerLiberman);
    const auto [scale, scaleDeviation] = meanAndDeviation(scales);
    const auto [f2, f2Deviation] = meanAndDeviation(f2AtPeak);
    const auto [f1, f1Deviation] = meanAndDeviation(f1AtDip);
    EXPECT_NEAR(scale, Scale, 0.005);
    EXPECT_NEAR(f2, exact.points[peakAt].f2Scan, 0.03);
    EXPECT_NEAR(f1, exact.points[dipAt].f1Scan, 0.03);
    // The uncertainty each result states is the scatter the noise gives them.
    const Real f2Sigma = meanAndDeviation(f2Sigmas).first;
    const Real f1Sigma = meanAndDeviation(f1Sigmas).first;
    // A deviation estimated from 20 values is itself uncertain by about 1/√38, or 16 %, so the
    // stated uncertainty is held to a band around it and not to a close match.
    EXPECT_GT(f2Sigma, 0.6 * f2Deviation);
    EXPECT_LT(f2Sigma, 1.6 * f2Deviation);
    EXPECT_GT(f1Sigma, 0.5 * f1Deviation);
    EXPECT_LT(f1Sigma, 2.0 * f1Deviation);
    // Without noise there is nothing for the uncertainty to report, so it must all but vanish.
    EXPECT_LT(exact.points[peakAt].f2Sigma, 1e-6);
}

TEST(ScanAnalysisTest, EveryDataSetGivesOneF1) {
    // Brennan and Cowan bracket the Se K edge by points 53 eV apart: its jump belongs where
    // the edge is, or its f' and f'' are no Kramers-Kronig pair and the scan's f' moves.
    const ElementTables computed = readElementTables(DataFolder, DataSet::CromerLiberman, Selenium);
    const Real edge = computed.edges[0];
    const MeasuredScan scan = scanFromTable(computed, scanEnergies(edge, 250, 400));
    std::vector<ScanResult> results;
    // The same scan, made from the computed set, is analysed against each set in DataSetTable with
    // the same edge energy, so differences in f' can come only from the tables.
    for (const DataSetEntry& entry : DataSetTable) {
        const ElementTables tables = readElementTables(DataFolder, entry.dataSet, Selenium);
        results.push_back(analyseScan(scan, *tables.curve, 0, edge, entry.dataSet));
    }
    // The first set in the table is the reference, so the comparison starts at the second.
    // points[k] is matched by index, which relies on every set covering the whole scan.
    for (std::size_t set = 1; set < results.size(); ++set) {
        SCOPED_TRACE(DataSetTable[set].name);
        Real largest = 0;
        for (std::size_t k = 0; k < scan.energy.size(); ++k) {
            largest = std::max(
                largest, std::abs(results[set].points[k].f1Scan - results[0].points[k].f1Scan));
        }
        EXPECT_LT(largest, 0.3);
    }
}

TEST(ScanAnalysisTest, AGlitchIsLeftOutAndNamed) {
    const std::string path = (XdiFolder / "data" / "cu_metal_rt.xdi").string();
    const MeasuredScan clean = measureAbsorption(readScanFile(path), {});
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, 29);
    const Real edge = tables.edges[0];
    MeasuredScan glitched = clean;
    // The first point at or above 8965 eV, on the low side of the copper edge. The iterator stays
    // valid because only mu is changed afterwards, and the expected warning reads the energy
    // through it.
    const auto at = std::lower_bound(glitched.energy.begin(), glitched.energy.end(), 8965.0);
    ASSERT_NE(at, glitched.energy.end());
    glitched.mu[static_cast<std::size_t>(at - glitched.energy.begin())] *= 1000;

    const ScanResult expected = analyseScan(clean, *tables.curve, 0, edge, DataSet::Henke);
    const ScanResult result = analyseScan(glitched, *tables.curve, 0, edge, DataSet::Henke);
    EXPECT_TRUE(expected.warnings.empty());
    // Asserted, since the next check reads warnings[0].
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "cu_metal_rt.xdi: 1 point lies far off the signal of its "
                                  "neighbours (a glitch) and is left out: " +
                                      formatFixed(*at, 0, 1) + " eV");
    // Exactly one point is gone, and the peak must be the very same point as in the clean scan:
    // leaving out the glitch may not disturb its surroundings.
    EXPECT_EQ(result.points.size() + 1, clean.energy.size());
    EXPECT_EQ(result.summary.peakEnergy, expected.summary.peakEnergy);
    EXPECT_NEAR(result.summary.fit.rmsResidual, expected.summary.fit.rmsResidual, 1e-3);

    // Real scans, noisy or with sharp features, hold no glitch.
    for (const char* file : {"cu_metal_rt.xdi", "zn_znse_rt.xdi", "pt_metal_rt.xdi"}) {
        SCOPED_TRACE(file);
        const MeasuredScan real =
            measureAbsorption(readScanFile((XdiFolder / "data" / file).string()), {});
        EXPECT_TRUE(findGlitches(real.mu).empty());
    }
}

TEST(ScanAnalysisTest, PointsBeyondTheTableAreLeftOut) {
    struct Case {
        const char* name;
        int z;
        DataSet dataSet;
        Real from; // eV below the edge
        Real to;   // above it
        const char* warning;
    };
    // The count for Se follows from the 5 eV grid: 12458 to 108658 eV makes 19241 points, of which
    // 3509 lie at or below 30000 eV, leaving 19241 - 3509 = 15732 outside.
    const Case cases[] = {
        {"a Ca K scan from below the table", 20, DataSet::CromerLiberman, 200, 400,
         "synthetic.xdi: 33 points outside the energies of the Cromer-Liberman set, 4000.0 to "
         "40000.0 eV, are left out"},
        {"a Se K scan far above the table", Selenium, DataSet::Henke, 200, 96000,
         "synthetic.xdi: 15732 points outside the energies of the Henke set, 4037.4 to 30000.0 eV, "
         "are left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementTables tables = readElementTables(DataFolder, c.dataSet, c.z);
        const Real edge = tables.edges[0];
        std::vector<Real> energies;
        for (Real e = edge - c.from; e <= edge + c.to; e += 5) {
            energies.push_back(e);
        }
        MeasuredScan scan;
        scan.fileName = "synthetic.xdi";
        scan.energy = energies;
        for (Real e : energies) {
            // A unit step on a gently falling line. The slope is small enough that μ stays
            // positive over the longest scan: 96000 eV above the edge it is 2 - 0.96 = 1.04.
            scan.mu.push_back(1 + (e > edge) - 1e-5 * (e - edge));
        }
        const ScanResult result = analyseScan(scan, *tables.curve, 0, edge, c.dataSet);
        ASSERT_EQ(result.warnings.size(), 1u);
        EXPECT_TRUE(result.warnings[0].starts_with(c.warning)) << result.warnings[0];
        // The range is taken over the first count() entries of Energy, the ones the curve counts
        // as its own, and the points kept must lie within it.
        const auto [low, high] = std::minmax_element(
            tables.curve->Energy.begin(), tables.curve->Energy.begin() + tables.curve->count());
        EXPECT_GE(result.points.front().energy, *low);
        EXPECT_LE(result.points.back().energy, *high);
        for (const ScanPoint& point : result.points) {
            ASSERT_GT(point.f2Table, 0) << point.energy;
        }
    }
}

TEST(ScanAnalysisTest, AnEdgeTheScanDoesNotShowIsRefused) {
    // Copper's K edge is offered as the Yb L2 edge. The numbers in the message belong together:
    // 9978.0 - 998.5 = 8979.5 eV, where the copper signal rises.
    const std::string copper = (XdiFolder / "data" / "cu_metal_rt.xdi").string();
    try {
        analyseScanFile(copper, optionsFor("Yb", "L2"), DataFolder);
        ADD_FAILURE() << "accepted";
    } catch (const ScanError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cu_metal_rt.xdi: the scan rises most steeply at 8979.5 eV, 998.5 eV from the "
                  "Yb L2 edge at 9978.0 eV; is it a scan of that edge?");
    }

    // A Cl K scan lies below the computed set's energies.
    const ElementTables chlorine = readElementTables(DataFolder, DataSet::CromerLiberman, 17);
    // The element's edge energy is known even though the set's curve, which starts at 4000 eV,
    // does not reach down to it; the refusal must name that cause.
    const Real edge = chlorine.edges[0];
    MeasuredScan scan;
    scan.fileName = "cl.xdi";
    scan.energy = scanEnergies(edge, 200, 300);
    for (Real e : scan.energy) {
        scan.mu.push_back(1 + (e > edge));
    }
    try {
        analyseScan(scan, *chlorine.curve, 0, edge, DataSet::CromerLiberman);
        ADD_FAILURE() << "accepted";
    } catch (const ScanError& error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("cl.xdi: the Cl K edge at 2822.0 eV lies outside the "
                                     "energies of the Cromer-Liberman set, "))
            << error.what();
    }
}

// The scan keeping only the points from edge − below to edge + above.
MeasuredScan cut(const MeasuredScan& scan, Real edge, Real below, Real above) {
    // Both ends are included. Just the file name and the points are carried over, so the other
    // fields of the part, its signal kind among them, keep their defaults.
    MeasuredScan part;
    part.fileName = scan.fileName;
    for (std::size_t k = 0; k < scan.energy.size(); ++k) {
        if (scan.energy[k] >= edge - below && scan.energy[k] <= edge + above) {
            part.energy.push_back(scan.energy[k]);
            part.mu.push_back(scan.mu[k]);
        }
    }
    return part;
}

TEST(ScanAnalysisTest, AShortScanAgreesWithTheWholeWithinItsUncertainty) {
    const std::string path = (XdiFolder / "data" / "zn_znse_rt.xdi").string();
    const MeasuredScan whole = measureAbsorption(readScanFile(path), {});
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, 30);
    const Real edge = tables.edges[0];
    const ScanSummary all =
        analyseScan(whole, *tables.curve, 0, edge, DataSet::CromerLiberman).summary;
    // Within 40 eV on either side there is too little scan to tell a slope from the edge's own
    // structure, so the fit must do without one, while the whole scan has it fitted.
    const ScanSummary part =
        analyseScan(cut(whole, edge, 40, 40), *tables.curve, 0, edge, DataSet::CromerLiberman)
            .summary;
    EXPECT_FALSE(part.fit.slopeFitted);
    EXPECT_TRUE(all.fit.slopeFitted);
    EXPECT_NEAR(part.peakEnergy, all.peakEnergy, 1);
    EXPECT_NEAR(part.inflectionEnergy, all.inflectionEnergy, 1);
    // The two results agree within their uncertainties.
    EXPECT_NEAR(part.peakF2, all.peakF2, part.peakF2Sigma + all.peakF2Sigma);
    EXPECT_NEAR(part.inflectionF1, all.inflectionF1,
                part.inflectionF1Sigma + all.inflectionF1Sigma);
    // Less data must show as a larger stated uncertainty; otherwise the agreement above would mean
    // little.
    EXPECT_GT(part.peakF2Sigma, all.peakF2Sigma);
}

TEST(ScanAnalysisTest, ACrystalsShortCountedScanFindsPeakAndInflection) {
    // As a crystal's fluorescence scan at an MX beamline: 96 points from 43 eV below to 70 eV
    // above the edge, in counts, its monochromator reading 9 eV low. It is made from a real
    // scan of the same edge, whose own peak and inflection it must give back, shifted.
    const std::string path = (XdiFolder / "data" / "zn_znse_rt.xdi").string();
    const MeasuredScan real = measureAbsorption(readScanFile(path), {});
    const ElementTables tables = readElementTables(DataFolder, DataSet::CromerLiberman, 30);
    const Real edge = tables.edges[0];
    const ScanSummary truth =
        analyseScan(real, *tables.curve, 0, edge, DataSet::CromerLiberman).summary;
    constexpr Real MonochromatorError = -9;
    constexpr int Points = 96;
    // 96 points have 95 gaps between them, so the 113 eV from -43 to +70 give a step of about 1.19
    // eV, which is also the tolerance for the positions found.
    const Real step = 113.0 / (Points - 1);
    MeasuredScan crystal;
    crystal.fileName = "crystal.raw";
    crystal.kind = SignalKind::Fluorescence;
    std::mt19937 generator(2026);
    for (int k = 0; k < Points; ++k) {
        const Real reading = edge - 43 + step * k;
        // A reading is the true energy plus the error, so the true energy is reading + 9: the scan
        // covers edge - 34 to edge + 79 in truth. A feature at true energy E shows up at E - 9,
        // hence truth + MonochromatorError below.
        const Real mu = muAt(real, reading - MonochromatorError);
        // The counts stand on a background of 4000 and rise by 20000 for each unit of μ. Their
        // noise is the square root of the count, about 63 at 4000, so the distribution is made
        // anew for each point.
        const Real counts = 4000 + 20000 * (mu - real.mu.front());
        std::normal_distribution<Real> noise(counts, std::sqrt(counts));
        crystal.energy.push_back(reading);
        crystal.mu.push_back(std::round(noise(generator)));
    }
    const ScanResult result = analyseScan(crystal, *tables.curve, 0, edge, DataSet::CromerLiberman);
    EXPECT_NEAR(result.summary.peakEnergy, truth.peakEnergy + MonochromatorError, step);
    EXPECT_NEAR(result.summary.inflectionEnergy, truth.inflectionEnergy + MonochromatorError, step);
    EXPECT_FALSE(result.summary.fit.slopeFitted);
    EXPECT_GT(result.summary.peakF2Sigma, 0);
}

} // namespace
} // namespace vortela
