// The files phasing programs read, from hand-made results whose lines are checked by hand, and
// the real program's .efs against its own CSV.
#include "cli/PhasingFormats.h"
#include "cli/OutputTable.h"
#include "tests/cli/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vortela::cli {
namespace {

WavelengthPlan seleniumPlan() {
    WavelengthPlan plan;
    plan.symbol = "Se";
    // Edge 0 is printed as K in both headings.
    plan.edge = 0;
    plan.edgeEnergy = 12658;
    // The three arrays are indexed by role number, so their order must stay peak, inflection, low
    // remote, high remote, with one entry per role.
    const Real energies[] = {12662.4, 12659.8, 12458, 13158};
    const Real f1[] = {-7.8214, -10.5127, -3.9051, -2.6003};
    const Real f2[] = {5.9713, 2.8904, 0.5046, 3.8497};
    for (int k = 0; k < WavelengthRoleCount; ++k) {
        PlannedWavelength& wavelength = plan.wavelengths[static_cast<std::size_t>(k)];
        wavelength.role = static_cast<WavelengthRole>(k);
        wavelength.energy = energies[k];
        // For the peak, 12662.4 eV gives the 0.97915 A expected below.
        wavelength.wavelength = CodataWavelengthEnergyProduct / energies[k];
        wavelength.f1 = f1[k];
        wavelength.f2 = f2[k];
        // An empty source must drop the brackets too, as the two remote lines show.
        wavelength.source = k < 2 ? "from scan" : "";
    }
    return plan;
}

TEST(PhasingFormatsTest, PlanLinesForShelxlAndPhenix) {
    const WavelengthPlan plan = seleniumPlan();
    EXPECT_EQ(planAsShelx(plan),
              "REM Se K edge at 12658.0 eV: f' and f'' of each wavelength for SHELXL\n"
              "REM Peak 0.97915 A, 12662.4 eV (from scan)\n"
              "DISP $Se -7.821 5.971\n"
              "REM Inflection 0.97935 A, 12659.8 eV (from scan)\n"
              "DISP $Se -10.513 2.890\n"
              "REM Low remote 0.99522 A, 12458.0 eV\n"
              "DISP $Se -3.905 0.505\n"
              "REM High remote 0.94227 A, 13158.0 eV\n"
              "DISP $Se -2.600 3.850\n");
    const std::string phenix = planAsPhenix(plan);
    EXPECT_TRUE(phenix.starts_with(
        "# Se K edge at 12658.0 eV: f' and f'' of each wavelength for phenix\n"
        "# Peak 0.97915 A, 12662.4 eV (from scan)\n"
        "wavelength {\n  lambda = 0.97915\n  f_prime = -7.821\n  f_double_prime = 5.971\n}\n"
        "# Inflection 0.97935 A, 12659.8 eV (from scan)\n"
        "wavelength {\n  lambda = 0.97935\n  f_prime = -10.513\n  f_double_prime = 2.890\n}\n"))
        << phenix;
    // The prefix above covers two blocks; counting braces shows the two remotes follow.
    EXPECT_EQ(std::count(phenix.begin(), phenix.end(), '{'), 4);
}

TEST(PhasingFormatsTest, ScanAsEfsColumns) {
    ScanResult result;
    // Only the first, third and fourth values of a point reach the file. 5.97549 must round once,
    // to 5.975; going through 5.9755 could give 5.976.
    result.points = {{12615, 0.98283, 0.4951, -5.2083, 0.5, -5.2},
                     {12662.375, 0.97914, 5.97549, -9.8876, 3.1, -8.1}};
    EXPECT_EQ(scanAsEfs(result), "  12615.00     0.495    -5.208\n"
                                 "  12662.38     5.975    -9.888\n");
}

// Every text a JSON string may be handed stays valid UTF-8 JSON.
TEST(PhasingFormatsTest, JsonStringsEscapeWhatJsonCannotHold) {
    const struct {
        const char* name;
        std::string text;
        const char* json;
    } cases[] = {
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control bytes", "tab\there\nnew", "\"tab\\u0009here\\u000anew\""},
        {"UTF-8 kept", "caf\xC3\xA9 \xCE\xBC", "\"caf\xC3\xA9 \xCE\xBC\""},
        {"a Latin-1 byte", "caf\xE9", "\"caf\\u00e9\""},
        {"a cut character", "\xCE", "\"\\u00ce\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

TEST(PhasingFormatsTest, ProgramWritesEfsAsItsCsv) {
    const std::string raw = std::string(VORTELA_SCAN_FIXTURES) + "/se_crystal_raw.txt";
    const test::ProgramRun efs = test::runProgram(
        VORTELA_CLI, {"scan", raw, "--element", "Se", "--format", "efs"}, VORTELA_DATA_DIR);
    ASSERT_EQ(efs.exitCode, 0) << efs.err;
    const test::ProgramRun csv = test::runProgram(
        VORTELA_CLI, {"scan", raw, "--element", "Se", "--format", "csv"}, VORTELA_DATA_DIR);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    std::istringstream efsLines(efs.out);
    std::istringstream csvLines(csv.out);
    std::string efsLine;
    std::string csvLine;
    std::getline(csvLines, csvLine); // the heading
    int points = 0;
    // The loop ends with the shorter output, so the count of 96 below is what catches an empty or
    // short .efs.
    while (std::getline(efsLines, efsLine) && std::getline(csvLines, csvLine)) {
        ++points;
        double energy = 0;
        double fpp = 0;
        double fp = 0;
        std::istringstream(efsLine) >> energy >> fpp >> fp;
        std::vector<double> row;
        std::istringstream cells(csvLine);
        for (std::string cell; std::getline(cells, cell, ',');) {
            row.push_back(std::stod(cell));
        }
        // Guards the indexing below.
        ASSERT_EQ(row.size(), 6u) << csvLine;
        // Each tolerance is half the last printed digit: two decimals for the energy, three for
        // f'' and f'.
        EXPECT_NEAR(energy, row[0], 0.005);
        EXPECT_NEAR(fpp, row[2], 0.0005);
        EXPECT_NEAR(fp, row[3], 0.0005);
    }
    EXPECT_EQ(points, 96);

    for (const char* format : {"shelx", "phenix"}) {
        const test::ProgramRun plan =
            test::runProgram(VORTELA_CLI, {"plan", "Se", "--format", format}, VORTELA_DATA_DIR);
        ASSERT_EQ(plan.exitCode, 0) << plan.err;
        // One heading plus four wavelengths: two lines each for shelx (1 + 4 x 2 = 9), six for
        // phenix (1 + 4 x 6 = 25).
        EXPECT_EQ(std::count(plan.out.begin(), plan.out.end(), '\n'),
                  std::string(format) == "shelx" ? 9 : 25);
    }
}

} // namespace
} // namespace vortela::cli
