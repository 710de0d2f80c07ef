// The real vortela-cli, started as a shell would start it: what it prints, where, and its exit
// status.
#include "tests/cli/RunProgram.h"
#include "tests/support/FactorFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vortela::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own, filled with faulty data folders to point the
// program at. The process id and the test's name in the path keep tests that run side by side
// apart. The constructor fills the folder before the test body runs and the destructor removes it
// whether the test passes or fails.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        folder = fs::temp_directory_path() /
                 ("vortela-cli-program-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run killed before its destructor can leave a folder behind, and process ids are
        // reused. With old contents in place, create_symlink and copy_file below would throw,
        // since neither replaces an existing file.
        fs::remove_all(folder);
        fs::create_directories(folder / "empty");
        fs::create_directories(folder / "damaged");
        std::string bytes;
        // The record announces 5 points but carries one.
        // EachErrorIsOneLineOnStandardErrorWithItsStatus quotes the sizes that follow from this:
        // at 12 bytes a point, 5 points need 60 bytes and the file holds 12. Change the count or
        // the points here and that message changes too.
        appendRecord(bytes, "FE", 5, {{7000, -3.5f, 0.5f}});
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test can start the program on it.
        std::ofstream(folder / "damaged" / "sasaki.an", std::ios::binary) << bytes;
        // A named pipe in place of the edge table beside a sound factor file.
        fs::create_directories(folder / "edge-pipe");
        // A link is enough because the program reads through it. The target must exist in the data
        // folder, or the edge-pipe cases would fail on the factor file before they reach the pipe.
        fs::create_symlink(fs::path(VORTELA_DATA_DIR) / "sasaki.an",
                           folder / "edge-pipe" / "sasaki.an");
        ::mkfifo((folder / "edge-pipe" / "wedges.txt").c_str(), 0600);
        // Henke's factor file copied over Sasaki's.
        fs::create_directories(folder / "swapped");
        fs::copy_file(fs::path(VORTELA_DATA_DIR) / "henke.an", folder / "swapped" / "sasaki.an");
    }
    // remove_all deletes a symbolic link and not what it leads to, so the factor file in the data
    // folder outlives edge-pipe/sasaki.an.
    ~ProgramTest() override { fs::remove_all(folder); }

    // Starts the program under test through runProgram, whose default drops VORTELA_DATA_DIR from
    // the inherited environment. A setting in the developer's shell therefore cannot change which
    // data is read; a case that wants the variable lists it in `environment`, which is added after
    // the removal.
    ProgramRun run(const std::vector<std::string>& arguments, const fs::path& workingDirectory,
                   const std::vector<std::string>& environment = {}) {
        return runProgram(VORTELA_CLI, arguments, workingDirectory, environment);
    }

    // Root of the scratch tree. Tests put further subfolders here (pipes, bin, copies), and the
    // destructor clears those as well.
    fs::path folder;
};

// Covers the runs that succeed: status 0, nothing on standard error, and the expected first line
// and line count on standard output. Standard error is compared with the empty string, so even a
// harmless warning fails a case.
TEST_F(ProgramTest, AnswersOnStandardOutputOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path workingDirectory;
        std::vector<std::string> environment;
        std::string firstLine;
        // Line feeds expected in the whole output, header included: two elements at one energy
        // give 3. A value of 0 skips the count, as for the help text.
        std::size_t lines;
    };
    const fs::path data = VORTELA_DATA_DIR;
    // The cases differ mainly in where the data comes from: the working folder, VORTELA_DATA_DIR
    // or --data. In the last one VORTELA_DATA_DIR names an empty folder, which has no table to
    // answer from, so the two settings disagree and --data has to win.
    const std::vector<Case> cases = {
        {"help", {"--help"}, folder, {}, "Usage: vortela-cli COMMAND [options]", 0},
        {"data from the working folder", {"values", "Fe", "Cu", "--energy", "7112"}, data, {},
         "Element  Energy (eV)  Wavelength (\xC3\x85)       f'     f''", 3},
        {"data from VORTELA_DATA_DIR, whatever the locale",
         {"values", "Fe", "--energy", "7112", "--format", "csv"},
         folder / "empty",
         {"VORTELA_DATA_DIR=" + data.string(), "LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"},
         "element,energy_eV,wavelength_A,fp,fpp",
         2},
        {"a plan names its data set", {"plan", "Se", "--data-set", "brennan-cowan"}, data, {},
         "Se K edge at 12658 eV (Brennan and Cowan)", 11},
        {"--data before VORTELA_DATA_DIR", {"edges", "U", "--data", data.string()},
         folder / "empty",
         {"VORTELA_DATA_DIR=" + (folder / "empty").string()},
         "Element  K (eV)  L1 (eV)  L2 (eV)  L3 (eV)  M1 (eV)  M2 (eV)",
         2},
    };
    for (const Case& c : cases) {
        // The cases share the checks below, so a failure's line number alone would not tell which
        // one failed; the trace adds its name.
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(c.arguments, c.workingDirectory, c.environment);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        // If the output has no line feed, find returns npos and substr takes the whole text, so
        // the comparison still works and a failure shows everything that was printed.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.firstLine);
        if (c.lines > 0) {
            // std::count returns a signed difference and `lines` is unsigned; the cast keeps the
            // comparison between equal types.
            EXPECT_EQ(static_cast<std::size_t>(std::count(result.out.begin(), result.out.end(), '\n')),
                      c.lines);
        }
    }
}

TEST_F(ProgramTest, EachCommandHasItsOwnHelpAndTheProgramItsVersion) {
    const ProgramRun version = run({"--version"}, folder);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    // The three pieces are joined at compile time, so VORTELA_VERSION has to expand to a string
    // literal, quotes included.
    EXPECT_EQ(version.out, "vortela-cli " VORTELA_VERSION "\n");
    // A command added to the program should be added here too. The list drives both the help check
    // of each command and the check that no help text strays into another command's entry.
    const std::vector<std::string> commands = {"values", "table", "edges", "plot", "plan", "scan"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ProgramRun help = run({command, "--help"}, folder);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        // With a start position of 0, rfind can match nowhere but at the beginning, which makes
        // this a prefix test: 0 if the help opens with this text, npos if not. For values the text
        // must open with the usage line, a blank line and then the command's own entry, indented
        // by two spaces.
        EXPECT_EQ(
            help.out.rfind("Usage: vortela-cli " + command + " [options]\n\n  " + command + " ", 0),
            0u)
            << help.out;
        EXPECT_NE(help.out.find("\n  vortela-cli " + command + " "), std::string::npos);
        EXPECT_NE(help.out.find("--data-set SET"), std::string::npos);
        for (const std::string& other : commands) {
            if (other != command) {
                // The patterns are narrow so that ordinary prose passes. The word "table" may
                // appear in the help of values; an indented entry that starts with "table " or an
                // example that runs "vortela-cli table " may not.
                EXPECT_EQ(help.out.find("\n  " + other + " "), std::string::npos) << other;
                EXPECT_EQ(help.out.find("vortela-cli " + other + " "), std::string::npos) << other;
            }
        }
    }
}

// The nearest point may lie across an edge from the energy asked (Sasaki's Se: 12657.9 eV
// below the K edge, 12659.2 above it); the values stay those of the point, with a word on
// standard error.
TEST_F(ProgramTest, ANearestPointAcrossAnEdgeIsSaidOnStandardError) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // Compared when it is not empty. Cases that are about the warning alone leave it empty,
        // while `err` is compared in every case, so an empty `err` demands silence.
        std::string out;
        std::string err;
    };
    const std::string header = "Element  Energy (eV)  Wavelength (\xC3\x85)       f'     f''\n";
    const std::string belowK = "Se           12657.9      0.97950053  -9.6328  0.4992\n";
    const std::string acrossK = " the nearest tabulated point, 12657.9 eV, lies below the K "
                                "edge; --interpolate answers from the asked energy's side\n";
    // The K edge is at 12658 eV. Asking 12658 or 12658.2 picks 12657.9 (0.1 and 0.3 eV away,
    // against 1.2 and 1.0 for 12659.2), which lies across the edge, so both warn; the edge energy
    // itself counts as the upper side. 12657.95 and 12660 have their nearest point on their own
    // side. An energy given twice warns twice. In the last case the edge table cannot be read: the
    // values still come, without the warning, whereas --interpolate on the same folder is an error
    // in the next test.
    const std::vector<Case> cases = {
        {"at the edge",
         {"values", "Se", "--energy", "12658"},
         header + belowK,
         "warning: Se at 12658 eV:" + acrossK},
        {"in keV, for programs",
         {"values", "Se", "--energy", "12.6582keV", "--format", "csv"},
         "element,energy_eV,wavelength_A,fp,fpp\nSe,12657.9,0.97950053,-9.6328,0.4992\n",
         "warning: Se at 12.6582 keV (12658.2 eV):" + acrossK},
        {"a point on the asked energy's side",
         {"values", "Se", "--energy", "12657.95", "12660"},
         "",
         ""},
        {"each element by its own edges, at each energy",
         {"values", "Fe", "Se", "--energy", "12000", "12658", "12658"},
         "",
         "warning: Se at 12658 eV:" + acrossK + "warning: Se at 12658 eV:" + acrossK},
        {"interpolated", {"values", "Se", "--energy", "12658", "--interpolate"}, "", ""},
        {"without an edge table to read",
         {"values", "Se", "--energy", "12658", "--data", (folder / "edge-pipe").string()},
         header + belowK,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(c.arguments, VORTELA_DATA_DIR);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, c.err);
        // Skips the comparison for cases that leave the output open; without this test they would
        // demand an empty standard output.
        if (!c.out.empty()) {
            EXPECT_EQ(result.out, c.out);
        }
    }
}

// Pins the full text of standard error and demands an empty standard output, so a script that
// reads the results cannot take an error, or part of an answer, for data.
TEST_F(ProgramTest, EachErrorIsOneLineOnStandardErrorWithItsStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path workingDirectory;
        // The message without its closing line feed, which the comparison adds. Since the whole of
        // standard error is compared, a second line would fail the case.
        std::string message;
        // 1 where an element, number, edge or data file cannot be used, 2 where the command line
        // itself is wrong, such as an option the command does not take or no command at all.
        int exitCode;
    };
    const fs::path data = VORTELA_DATA_DIR;
    // Several cases guard the message itself. A line feed in a folder's name is shown as '?',
    // which keeps the error on one line. The energy of 131005 characters is quoted as its first
    // 60, "3000." and 55 zeros, then "..."; Linux takes at most 131072 bytes in one argument with
    // 4 KB pages, so a much longer one could not be passed. For 1e-308 eV and 1e-320 Å the
    // conversion to the other unit exceeds the largest double, yet the message must quote the
    // value as given and not an infinity.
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
         (folder / "damaged" / "sasaki.an").string() +
             ": record for FE at byte 0 cut short: its 5 points need 60 bytes, the file holds "
             "12 more",
         1},
        {"another set's file under the set's name",
         {"table", "Fe", "--data", (folder / "swapped").string()}, data,
         (folder / "swapped" / "sasaki.an").string() +
             ": the file holds the Henke data set, not the Sasaki one its name stands for",
         1},
        {"a pipe for the edge table",
         {"values", "Fe", "--energy", "7112", "--interpolate", "--data",
          (folder / "edge-pipe").string()},
         data, (folder / "edge-pipe" / "wedges.txt").string() + ": not a regular file", 1},
        {"a line feed in a folder's name", {"table", "Fe", "--data", "no\nfolder"}, data,
         "no?folder/sasaki.an: No such file or directory", 1},
        {"an energy below the table however small", {"values", "Fe", "--energy", "1e-308"}, data,
         "1e-308 eV is outside the Sasaki table of Fe, which runs from 4290.12 to 39994.9 eV", 1},
        {"a wavelength too short for any table", {"values", "Fe", "--wavelength", "1e-320"}, data,
         "1e-320 \xC3\x85 is outside the Sasaki table of Fe, which runs from 4290.12 to 39994.9 eV",
         1},
        {"an energy typed at length is quoted short",
         {"values", "Fe", "--energy", "3000." + std::string(131000, '0')}, data,
         "3000." + std::string(55, '0') +
             "... eV is outside the Sasaki table of Fe, which runs from 4290.12 to 39994.9 eV",
         1},
        {"a range that misses the table",
         {"plot", "Fe", "--out", "he.png", "--energy-range", "100000:200000"}, data,
         "--energy-range 100000:200000 eV misses the Sasaki table of Fe, which runs from 4290.12 "
         "to 39994.9 eV",
         1},
        {"more anomalous atoms than the molecule holds",
         {"plan", "Se", "--sites", "1000000000", "--residues", "1"}, data,
         "The 1000000000 anomalous atoms cannot outnumber the molecule's 7.8 non-hydrogen atoms.",
         1},
        {"a remote offset written in a short form", {"plan", "Se", "--low-remote", "-1e308"}, data,
         "The low remote, -1e+308 eV (edge - 1e+308 eV), lies outside the table's range, 4290.1 "
         "to 39994.9 eV.",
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
    // Two cases above ask for he.png by a relative name and run in the data folder, so a picture
    // begun before the arguments and the table were checked would be found here.
    EXPECT_FALSE(fs::exists(data / "he.png"));
}

// Sasaki's Se K: peak and inflection on the same point, which the plan says in every format,
// with no dispersive ratio of the peak against itself.
TEST_F(ProgramTest, PlanGivesSeleniumsPeakInEachFormat) {
    struct Case {
        const char* format;
        std::string peak;
        std::string note;
    };
    // The text output carries this sentence as it stands and the JSON output carries it as a
    // quoted string, so a change of wording in the program needs one change here.
    const std::string note = "Peak and inflection fall on the same tabulated point (12659.2 eV): a "
                             "free-atom table cannot separate them; a fluorescence scan on the "
                             "sample must.";
    const std::vector<Case> cases = {
        {"text", "Peak             12659.2     0.97940  -9.793  3.844           1.3         2.91",
         note},
        {"csv", "Peak,12659.2,0.97940,-9.793,3.844,1.3,2.91,\n", ""},
        {"json",
         "  {\"wavelength\": \"Peak\", \"energy_eV\": 12659.2, \"wavelength_A\": 0.9793999, "
         "\"fp\": -9.7934, \"fpp\": 3.8438,",
         "\"" + note + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The element and the edge are typed in lower case and must be read as Se and K.
        const ProgramRun result = run(
            {"plan", "se", "--edge", "k", "--residues", "100", "--format", c.format},
            VORTELA_DATA_DIR);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        // The leading line feed ties the match to the start of a line, so the row cannot be found
        // in the middle of another. The JSON row therefore includes its two spaces of indent.
        EXPECT_NE(result.out.find("\n" + c.peak), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.note), std::string::npos) << result.out;
    }
}

// Guards the range check against rounding. 4290.12 and 4290.1201 are both slightly below the
// stored first energy, and 39994.9 is slightly above the stored last one, so a plain comparison
// with the stored values would refuse all three as outside the table.
TEST_F(ProgramTest, TheTablesOwnFirstAndLastEnergiesAreInside) {
    // Each typed as the table prints it, or a digit further: the stored single-precision
    // values are 4290.1201171875 and 39994.8984375.
    const ProgramRun result =
        run({"values", "Fe", "--energy", "4290.12", "4290.1201", "39994.9", "--format", "csv"},
            VORTELA_DATA_DIR);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // What the rows must show, in the order asked. 4290.1201 comes back as 4290.12, because a row
    // gives the energy of the table's point and not the one typed.
    const std::vector<std::string> energies = {"4290.12", "4290.12", "39994.9"};
    std::istringstream lines(result.out);
    std::string line;
    // Takes the CSV header off, so that the loop starts at the first row of values.
    std::getline(lines, line);
    for (const std::string& energy : energies) {
        // Stops the test at a missing row; going on would compare the previous row's text again.
        ASSERT_TRUE(std::getline(lines, line));
        // The comma after the energy ends the field, so 4290.12 does not match a row that prints
        // 4290.1201.
        EXPECT_EQ(line.rfind("Fe," + energy + ",", 0), 0u) << line;
    }
}

// A named pipe where a data file belongs is refused at once, wherever it is found; a timeout
// ends the program should it wait for a writer.
TEST_F(ProgramTest, ANamedPipeIsNotADataFile) {
    const fs::path pipes = folder / "pipes";
    fs::create_directories(pipes);
    // Without the pipe the program would report a missing file, and the cases below would fail for
    // a reason that has nothing to do with pipes; hence an assertion that ends the test here.
    ASSERT_EQ(::mkfifo((pipes / "sasaki.an").c_str(), 0600), 0);
    // A regular file, though an empty one, so that the pipe is the one irregular file in the
    // folder and the messages can name nothing else.
    std::ofstream(pipes / "wedges.txt") << "";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path workingDirectory;
        std::vector<std::string> environment;
        std::string message;
    };
    // The message shows the path as the program put it together: the full path when --data or
    // VORTELA_DATA_DIR names the folder, the bare file name when the file is looked for in the
    // working folder.
    const std::string named = (pipes / "sasaki.an").string() + ": not a regular file";
    const std::vector<Case> cases = {
        {"named by --data", {"table", "Fe", "--data", pipes.string()}, folder, {}, named},
        {"named by VORTELA_DATA_DIR",
         {"values", "Fe", "--energy", "8000"},
         folder,
         {"VORTELA_DATA_DIR=" + pipes.string()},
         named},
        {"in the working folder", {"plan", "Se"}, pipes, {}, "sasaki.an: not a regular file"},
        {"for a plot",
         {"plot", "Fe", "--out", "fe.png"},
         pipes,
         {},
         "sasaki.an: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arguments for timeout: the limit in seconds, then the command to run. timeout passes on
        // the program's own status if it ends in time and gives 124 if it had to stop it, so the
        // check for status 1 also tells a refusal from a hang.
        std::vector<std::string> arguments = {"20", VORTELA_CLI};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Called directly because run() starts the command line itself. The full path of timeout
        // is needed since posix_spawn does not search PATH.
        const ProgramRun result =
            runProgram("/usr/bin/timeout", arguments, c.workingDirectory, c.environment);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message + "\n");
    }
}

// The command line built in a checkout answers from the build's data folder, from any working
// folder; a copy of it outside the build tree does not look there.
TEST_F(ProgramTest, TheBuildTreesDataFolderIsFoundFromAnywhere) {
    // The working folder is empty and runProgram has removed VORTELA_DATA_DIR, so neither of these
    // can supply the table.
    ProgramRun result = run({"values", "Fe", "--energy", "8000"}, folder / "empty");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, 7), "Element");

    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    // copy_file carries the permissions over with the contents, so the copy can be executed.
    fs::copy_file(VORTELA_CLI, bin / "vortela-cli");
    result = runProgram((bin / "vortela-cli").string(), {"table", "Fe"}, folder / "empty");
    EXPECT_EQ(result.exitCode, 1);
    // The copy looks in share/vortela beside its own bin folder: for folder/bin/vortela-cli that
    // is folder/share/vortela. The test does not create that folder, so the message must name it
    // along with the two ways to set another.
    EXPECT_EQ(result.err, "sasaki.an: no such file in the working folder nor in " +
                              (folder / "share" / "vortela").string() +
                              "; name the data folder with --data DIR or VORTELA_DATA_DIR\n");
}

// An element named ten thousand times is read once: the memory stays that of a few elements
// (each curve takes about 47 KB; ten thousand of them took 475 MB). The bound leaves room for
// a sanitizer's own memory.
TEST_F(ProgramTest, AnElementNamedManyTimesIsReadOnce) {
    std::vector<std::string> arguments = {"values"};
    arguments.insert(arguments.end(), 10000, "Fe");
    arguments.insert(arguments.end(), {"--energy", "8000", "--format", "csv"});
    const ProgramRun result = run(arguments, VORTELA_DATA_DIR);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // One header and a row for each time the element is named: the repeats share the data that was
    // read, but they are not merged in the output.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 10001);
    // 200 MB in the kilobytes that Linux reports, well under the 475 MB that a curve for each
    // naming would take.
    EXPECT_LT(result.peakMemoryKb, 200 * 1024);
}

// Copies of a small factor file, as vortela-data writes one, with 1 to 16 bytes changed at
// random (a fixed seed). A copy gives either the intact file's table or a one-line error
// naming what is wrong: never other values, not even a changed low digit.
TEST_F(ProgramTest, DamagedFactorFilesGiveTheIntactTableOrAClearError) {
    const std::string intact = smallFactorFile(true);
    const fs::path copies = folder / "copies";
    fs::create_directories(copies);
    const std::vector<std::string> arguments = {"table",    "Fe",  "Cu",     "Se",
                                                "--format", "csv", "--data", copies.string()};
    // The program looks the file up by name, so the intact file and later each damaged copy take
    // turns as sasaki.an in the same folder.
    std::ofstream(copies / "sasaki.an", std::ios::binary) << intact;
    // The output that an accepted copy has to match byte for byte. If the intact file itself were
    // refused, the loop would have nothing to compare with, hence the assertion.
    const ProgramRun reference = run(arguments, folder);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;

    // The generator's sequence is fixed by the C++ standard, but the distributions' use of it is
    // not: another standard library may change other bytes with the same seed.
    std::mt19937 random(20261216);
    int refused = 0;
    for (int copy = 0; copy < 200; ++copy) {
        std::string damaged = intact;
        const int changes = std::uniform_int_distribution<int>(1, 16)(random);
        // Two changes may hit the same byte, and a new value may equal the old one, so a copy can
        // come out identical to the intact file. That is one reason why status 0 is allowed below,
        // as long as the output is the reference.
        for (int k = 0; k < changes; ++k) {
            const auto at =
                std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random);
            damaged[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        }
        std::ofstream(copies / "sasaki.an", std::ios::binary | std::ios::trunc) << damaged;
        const ProgramRun result = run(arguments, folder);
        // Set after the run so that it can quote what the program said. The copy's number and the
        // fixed seed are enough to make the same damage again.
        SCOPED_TRACE("copy " + std::to_string(copy) + ": " + result.err);
        if (result.exitCode == 0) {
            EXPECT_EQ(result.out, reference.out);
            continue;
        }
        ++refused;
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        // Bytes from a damaged file must not reach the terminal through the message, so the text
        // has to be ASCII. The cast matters where char is signed: there a byte of 128 or more is
        // negative and would pass the comparison.
        EXPECT_TRUE(std::all_of(result.err.begin(), result.err.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 128; }));
    }
    // Makes sure that the error path was exercised at all; with no copy refused, the checks on the
    // messages would not have run.
    EXPECT_GT(refused, 0);
}

// ldd lists the shared libraries the program is linked with, directly or through another library.
// One opened later with dlopen would not show up here.
TEST_F(ProgramTest, TheNumberCommandsDoNotLoadQt) {
    // popen hands the text to a shell; the quotes keep a path with spaces in one piece.
    FILE* pipe = ::popen(("ldd '" + std::string(VORTELA_CLI) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string libraries;
    char buffer[512];
    // fgets returns at most 511 characters, so a long line arrives in pieces. Joining them before
    // the search means that "Qt" is found even if it falls across two reads.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        libraries += buffer;
    }
    ::pclose(pipe);
    EXPECT_EQ(libraries.find("Qt"), std::string::npos) << libraries;
}

} // namespace
} // namespace vortela::test
