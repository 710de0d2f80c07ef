// The real vortela-cli, started as a shell would start it: what it prints, where, and its exit
// status.
#include "tests/cli/RunProgram.h"
#include "tests/support/FactorFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vortela::test {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        folder = fs::temp_directory_path() /
                 ("vortela-cli-program-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "empty");
        fs::create_directories(folder / "damaged");
        std::string bytes;
        appendRecord(bytes, "FE", 5, {{7000, -3.5f, 0.5f}});
        std::ofstream(folder / "damaged" / "sasaki.an", std::ios::binary) << bytes;
    }
    ~ProgramTest() override { fs::remove_all(folder); }

    ProgramRun run(const std::vector<std::string>& arguments, const fs::path& workingDirectory,
                   const std::vector<std::string>& environment = {}) {
        return runProgram(VORTELA_CLI, arguments, workingDirectory, environment);
    }

    fs::path folder;
};

TEST_F(ProgramTest, AnswersOnStandardOutputOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path workingDirectory;
        std::vector<std::string> environment;
        std::string firstLine;
        std::size_t lines;
    };
    const fs::path data = VORTELA_DATA_DIR;
    const std::vector<Case> cases = {
        {"help", {"--help"}, folder, {}, "Usage: vortela-cli COMMAND [options]", 0},
        {"data from the working folder", {"values", "Fe", "Cu", "--energy", "7112"}, data, {},
         "Element  Energy (eV)  Wavelength (\xC3\x85)       f'     f''", 3},
        {"data from VORTELA_DATA_DIR, whatever the locale",
         {"values", "Fe", "--energy", "7112", "--format", "csv"},
         folder / "empty",
         {"VORTELA_DATA_DIR=" + data.string(), "LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"},
         "element,energy_eV,wavelength_A,f1,f2",
         2},
        {"--data before VORTELA_DATA_DIR", {"edges", "U", "--data", data.string()},
         folder / "empty",
         {"VORTELA_DATA_DIR=" + (folder / "empty").string()},
         "Element  K (eV)  L1 (eV)  L2 (eV)  L3 (eV)  M1 (eV)  M2 (eV)",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(c.arguments, c.workingDirectory, c.environment);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.firstLine);
        if (c.lines > 0) {
            EXPECT_EQ(static_cast<std::size_t>(std::count(result.out.begin(), result.out.end(), '\n')),
                      c.lines);
        }
    }
}

TEST_F(ProgramTest, EachErrorIsOneLineOnStandardErrorWithItsStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path workingDirectory;
        std::string message;
        int exitCode;
    };
    const fs::path data = VORTELA_DATA_DIR;
    const fs::path installed =
        (fs::path(VORTELA_CLI).parent_path() / ".." / "share" / "vortela").lexically_normal();
    const std::vector<Case> cases = {
        {"unknown element", {"values", "Xx", "--energy", "7112"}, data, "Xx is not an element", 1},
        {"element the set lacks", {"table", "li"}, data,
         "Li is not in the Sasaki table, which holds Be to Bi and U", 1},
        {"energy outside the table", {"values", "Fe", "--energy", "3000"}, data,
         "3000 eV is outside the Sasaki table of Fe, which runs from 4290.12 to 39994.9 eV", 1},
        {"unreadable number", {"values", "Fe", "--wavelength", "1,5"}, data,
         "--wavelength: cannot read \"1,5\" as a number", 1},
        {"missing data file", {"table", "Fe", "--data", (folder / "empty").string()}, data,
         (folder / "empty" / "sasaki.an").string() + ": No such file or directory", 1},
        {"damaged data file", {"table", "Fe", "--data", (folder / "damaged").string()}, data,
         (folder / "damaged" / "sasaki.an").string() + ": record for FE cut short at byte 18", 1},
        {"a line feed in a folder's name", {"table", "Fe", "--data", "no\nfolder"}, data,
         "no?folder/sasaki.an: No such file or directory", 1},
        {"no data anywhere", {"table", "Fe"}, folder / "empty",
         "sasaki.an: no such file in the working folder nor in " + installed.string() +
             "; name the data folder with --data DIR or VORTELA_DATA_DIR",
         1},
        {"plot of an element the set lacks", {"plot", "He", "--out", "he.png"}, data,
         "He is not in the Sasaki table, which holds Be to Bi and U", 1},
        {"plan with no atom", {"plan", "Se", "--sites", "0"}, data,
         "The number of anomalous atoms must be 1 or more.", 1},
        {"plan for an element without an edge in range", {"plan", "Na", "--data-set", "henke"},
         data, "Na has no absorption edge within the table's range, 4037.4 to 30000.0 eV.", 1},
        {"plan at an edge out of range", {"plan", "Se", "--edge", "L3"}, data,
         "The L3 edge of Se, 1433.9 eV, lies outside the table's range, 4290.1 to 39994.9 eV.",
         1},
        {"plan with an unknown edge", {"plan", "Se", "--edge", "N1"}, data,
         "--edge: \"N1\" is not an edge: use K, L1, L2 or L3", 1},
        {"bad usage", {"values", "Fe", "--energy", "7112", "--out", "x.png"}, data,
         "--out is not an option of values; see vortela-cli --help", 2},
        {"no command", {}, data,
         "no command given: use values, table, edges, plot, plan or scan; see vortela-cli --help", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(c.arguments, c.workingDirectory);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message + "\n");
    }
    EXPECT_FALSE(fs::exists(data / "he.png"));
}

// Sasaki's Se K: peak and inflection on the same point, which the plan says in every format.
TEST_F(ProgramTest, PlanGivesSeleniumsPeakInEachFormat) {
    struct Case {
        const char* format;
        std::string peak;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"text", "Peak             12659.2     0.97937  -9.793  3.844           1.3         2.91",
         "the table's points are 1.3 eV apart here: it cannot place peak and inflection apart"},
        {"csv", "Peak,12659.2,0.97937,-9.793,3.844,1.3,2.91,0.00", ""},
        {"json",
         "  {\"wavelength\": \"Peak\", \"energy_eV\": 12659.2, \"wavelength_A\": 0.9793668, "
         "\"f1\": -9.7934, \"f2\": 3.8438,",
         "\"the table's points are 1.3 eV apart here: it cannot place peak and inflection "
         "apart\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const ProgramRun result = run(
            {"plan", "se", "--edge", "k", "--residues", "100", "--format", c.format},
            VORTELA_DATA_DIR);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find("\n" + c.peak), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.note), std::string::npos) << result.out;
    }
}

TEST_F(ProgramTest, TheNumberCommandsDoNotLoadQt) {
    FILE* pipe = ::popen(("ldd '" + std::string(VORTELA_CLI) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string libraries;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        libraries += buffer;
    }
    ::pclose(pipe);
    EXPECT_EQ(libraries.find("Qt"), std::string::npos) << libraries;
}

} // namespace
} // namespace vortela::test
