// scan, plan --scan and plot --scan: the parser's view of them, and the real program's output.
#include "cli/Arguments.h"
#include "tests/cli/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vortela::cli {
namespace {

namespace fs = std::filesystem;

// Scans that the tests expect to be read without complaint come from here; XdiBroken holds those
// that must bring an error or a warning.
const fs::path XdiData = fs::path(VORTELA_XDI_DIR) / "data";
const fs::path XdiBroken = fs::path(VORTELA_XDI_DIR) / "baddata";

// The views point into `texts`, which in these tests is often a temporary that is gone when the
// calling statement ends. The tests read the result after that, so Request and ArgumentError have
// to own their strings.
std::variant<Request, ArgumentError> parse(const std::vector<std::string>& texts) {
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return parseArguments(arguments);
}

// Checks what the parser stores for scan and for plan --scan. No program is started and no file is
// opened, so se.xdi and se.dat need not exist.
TEST(ScanCommandTest, ScanOptionsAreRead) {
    const auto scan = parse({"scan", "se.xdi", "--element", "se", "--edge", "k", "--i0", "2",
                             "--ifluor", "4,IFLUOR2", "--data-set", "henke"});
    ASSERT_TRUE(std::holds_alternative<Request>(scan));
    const Request& request = std::get<Request>(scan);
    EXPECT_EQ(request.command, Command::Scan);
    EXPECT_EQ(request.scanFile, "se.xdi");
    // The symbol is stored in its usual spelling, although it was typed as "se".
    EXPECT_EQ(request.scanElement, "Se");
    // The edge is stored as a number, with K as 0.
    EXPECT_EQ(request.edge, 0);
    EXPECT_EQ(request.signalColumns.i0, "2");
    // The list is split at the comma and its entries stay text, because a column may be given by
    // number or by label.
    EXPECT_EQ(request.signalColumns.ifluor, (std::vector<std::string>{"4", "IFLUOR2"}));
    EXPECT_TRUE(request.dataSetGiven);
    // The element of a scan is kept in scanElement; `elements` stays empty for this command.
    EXPECT_TRUE(request.elements.empty());

    EXPECT_FALSE(request.fitRanges.below);

    // Mixes the two ways to give a value, "--scan=se.dat" and "--mu mufluor". The value -60:-15
    // begins with a dash and must still be taken as the value of --pre-edge, not as another
    // option.
    const auto plan = parse({"plan", "Se", "--scan=se.dat", "--mu", "mufluor", "--sites", "2",
                             "--pre-edge", "-60:-15", "--post-edge=15.5:70"});
    ASSERT_TRUE(std::holds_alternative<Request>(plan));
    // Asserted before it is used: reading through an empty optional is undefined behaviour, so the
    // test must stop here if the range was not set.
    ASSERT_TRUE(std::get<Request>(plan).fitRanges.below);
    EXPECT_EQ(std::get<Request>(plan).fitRanges.below->from, -60);
    EXPECT_EQ(std::get<Request>(plan).fitRanges.below->to, -15);
    ASSERT_TRUE(std::get<Request>(plan).fitRanges.above);
    EXPECT_EQ(std::get<Request>(plan).fitRanges.above->from, 15.5);
    EXPECT_EQ(std::get<Request>(plan).fitRanges.above->to, 70);
    EXPECT_EQ(std::get<Request>(plan).scanFile, "se.dat");
    EXPECT_EQ(std::get<Request>(plan).signalColumns.mu, "mufluor");
    EXPECT_FALSE(std::get<Request>(plan).dataSetGiven);
}

// Checks the parser's refusals alone. The messages come before a file is touched, so a.xdi need
// not exist.
TEST(ScanCommandTest, ScanUsageIsChecked) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
        // 2 for arguments that are missing, too many or in conflict and for a malformed column
        // list; 1 for an element, an edge or a range whose value cannot be used.
        int exitCode;
    };
    // The range cases rest on energies counted from the edge at 0. -20:10 goes up but crosses the
    // edge, 80:30 lies above the edge but goes down, and -60 alone has no second end. Options that
    // need a scan are refused with a message that names the command in use, hence the separate
    // cases for plan and plot.
    const Case cases[] = {
        {"no file", {"scan"}, "scan needs the scan's file, e.g. vortela-cli scan se.xdi", 2},
        {"two files", {"scan", "a.xdi", "b.xdi"}, "scan reads one file, not 2", 2},
        {"two signals",
         {"scan", "a.xdi", "--itrans", "3", "--ifluor", "4"},
         "--itrans and --ifluor are two signals: give one of them",
         2},
        {"mu with a monitor",
         {"scan", "a.xdi", "--mu", "4", "--i0", "2"},
         "--mu is the signal itself: it takes no --i0, --itrans or --ifluor",
         2},
        {"an empty column in the list",
         {"scan", "a.xdi", "--ifluor", "4,"},
         "--ifluor: \"4,\" should list columns separated by commas, e.g. 4,5",
         2},
        {"signal options without a scan",
         {"plan", "Se", "--itrans", "3"},
         "--i0, --itrans, --ifluor and --mu choose a scan's columns: plan takes them with "
         "--scan FILE",
         2},
        {"no such element",
         {"scan", "a.xdi", "--element", "Xx"},
         "--element: \"Xx\" is not an element",
         1},
        {"the element is the plan's own",
         {"plan", "Se", "--scan", "a.xdi", "--element", "Se"},
         "--element is not an option of plan; see vortela-cli --help",
         2},
        {"an M edge",
         {"scan", "a.xdi", "--edge", "M1"},
         "--edge: \"M1\" is not an edge: use K, L1, L2 or L3",
         1},
        {"a plot of two elements and a scan",
         {"plot", "Fe", "Cu", "--scan", "a.xdi", "--out", "a.png"},
         "plot --scan draws one element beside its scan, not 2",
         2},
        {"a plot's edge without a scan",
         {"plot", "Se", "--edge", "K", "--out", "a.png"},
         "--edge chooses a scan's edge: plot takes it with --scan FILE",
         2},
        {"a range that is no range",
         {"scan", "a.xdi", "--pre-edge", "-60"},
         "--pre-edge: cannot read \"-60\" as FROM:TO in eV from the edge, e.g. -150:-30",
         1},
        {"a pre-edge range above the edge",
         {"scan", "a.xdi", "--pre-edge", "-20:10"},
         "--pre-edge: \"-20:10\" must go up, below the edge, e.g. -150:-30",
         1},
        {"a post-edge range going down",
         {"scan", "a.xdi", "--post-edge", "80:30"},
         "--post-edge: \"80:30\" must go up, above the edge, e.g. 30:300",
         1},
        {"ranges without a scan",
         {"plan", "Se", "--post-edge", "30:80"},
         "--pre-edge and --post-edge set the ranges that scale a scan: plan takes them with "
         "--scan FILE",
         2},
        {"a plot's signal without a scan",
         {"plot", "Se", "--mu", "4", "--out", "a.png"},
         "--i0, --itrans, --ifluor and --mu choose a scan's columns: plot takes them with "
         "--scan FILE",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<ArgumentError>(parsed));
        EXPECT_EQ(std::get<ArgumentError>(parsed).message, c.message);
        EXPECT_EQ(std::get<ArgumentError>(parsed).exitCode, c.exitCode);
    }
}

// Splits at line feeds and keeps empty lines as empty strings. Text after the last line feed is
// dropped, so "a\nb" gives "a" alone, and the number of lines equals the number of line feeds.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Runs in the data folder, so the tables are found without --data. A relative --out would
// therefore write into that folder, which FaultsGoToStandardErrorWithTheReadersWarnings checks at
// its end.
test::ProgramRun runCli(const std::vector<std::string>& arguments) {
    return test::runProgram(VORTELA_CLI, arguments, VORTELA_DATA_DIR);
}

// Reads one copper scan in all three formats and compares their contents; the CSV rows also serve
// as the count for the text output further down.
TEST(ScanCommandTest, ScanPrintsOneRowPerPoint) {
    const std::string copper = (XdiData / "cu_metal_rt.xdi").string();
    const test::ProgramRun csv = runCli({"scan", copper, "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.err, "");
    const std::vector<std::string> rows = linesOf(csv.out);
    // An assertion, because rows.front() and rows[1] below need the rows to be there.
    ASSERT_GT(rows.size(), 300u);
    EXPECT_EQ(rows.front(), "energy_eV,wavelength_A,fpp,fp,fpp_table,fp_table,fpp_sigma,fp_sigma");
    // The wavelength follows from the energy: 12398.42 / 8779 = 1.41228 Å. The digits after that
    // are left open.
    EXPECT_TRUE(rows[1].starts_with("8779,1.41228")) << rows[1];
    // Seven commas separate the eight columns named in the header.
    EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), ','), 7);

    const test::ProgramRun text = runCli({"scan", copper});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::vector<std::string> lines = linesOf(text.out);
    EXPECT_EQ(lines[0], "Cu K edge at 8979 eV (Cromer-Liberman), scan cu_metal_rt.xdi, signal "
                        "ln(i0/itrans)");
    EXPECT_TRUE(lines[1].starts_with("Scale: f'' = ")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("; fitted: scale, offset, slope")) << lines[1];
    // Peak and inflection with their uncertainties; the foil's EXAFS maximum further out is
    // named, not taken.
    EXPECT_TRUE(lines[2].starts_with("Peak: f'' 4.077 \xC2\xB1 0.107 at 9004.0 eV")) << lines[2];
    EXPECT_NE(lines[2].find("inflection: f' -7.930 \xC2\xB1 0.209 at 8980.5 eV"), std::string::npos)
        << lines[2];
    EXPECT_TRUE(lines[3].starts_with("Note: A larger f'' (4.099 at 9133.1 eV)")) << lines[3];
    // The CSV output is a header and one row per point. The text output has the same points and
    // six other lines, among them the four checked above, which makes five more in all. Another
    // note in the summary would change this number.
    EXPECT_EQ(lines.size(), rows.size() + 5);

    // Short ranges leave the slope to the table, and the summary says so.
    const test::ProgramRun shortRanges =
        runCli({"scan", copper, "--pre-edge", "-60:-20", "--post-edge", "20:50"});
    ASSERT_EQ(shortRanges.exitCode, 0) << shortRanges.err;
    // The ranges count from the edge at 8979 eV: -60:-20 becomes 8919 to 8959 and 20:50 becomes
    // 8999 to 9029. The upper one spans 30 eV, less than the 40 eV named in the next check, so the
    // slope is not fitted.
    EXPECT_NE(shortRanges.out.find("8919.0 to 8959.0 eV (5 points) and 8999.0 to 9029.0 eV"),
              std::string::npos)
        << shortRanges.out;
    EXPECT_NE(shortRanges.out.find("; fitted: scale, offset; slope from the table (ranges under "
                                   "40 eV)\n"),
              std::string::npos);

    const test::ProgramRun json = runCli({"scan", copper, "--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_TRUE(json.out.starts_with("{\"file\": \"cu_metal_rt.xdi\", \"element\": \"Cu\""));
    EXPECT_NE(json.out.find("\"points\": [\n  {\"energy_eV\": 8779, \"wavelength_A\": "),
              std::string::npos);
    // The number is cut off on purpose in the pattern, since JSON may give more digits than the
    // 4.077 of the text output; the uncertainty in the next check is matched the same way.
    EXPECT_NE(json.out.find("\"peak\": {\"energy_eV\": 9004, \"fpp\": 4.07"), std::string::npos);
    EXPECT_NE(json.out.find(", \"fpp_sigma\": 0.10"), std::string::npos);
    EXPECT_NE(json.out.find("\"notes\": [\"A larger f''"), std::string::npos);
    EXPECT_TRUE(json.out.ends_with("]}\n"));
}

// Each case must end with status 1 and an empty standard output. A warning from the reader comes
// on its own line before the error that ends the run.
TEST(ScanCommandTest, FaultsGoToStandardErrorWithTheReadersWarnings) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string err;
    };
    // The messages give the file's name without its folder, so the expected text does not depend
    // on where the scans are kept. The file bad_02.xdi does not state its edge, so its cases give
    // --edge K and get as far as the count of energies, 12 where 20 are needed.
    const Case cases[] = {
        {"a broken file",
         {"scan", (XdiBroken / "bad_15.xdi").string()},
         "bad_15.xdi: line 29: column 2 holds \"nan\", not a finite number\n"},
        {"a file read with a warning, too short to use",
         {"scan", (XdiBroken / "bad_02.xdi").string(), "--edge", "K"},
         "warning: bad_02.xdi: no Element.edge field\n"
         "bad_02.xdi: the scan has 12 distinct energies; at least 20 are needed\n"},
        {"no such file", {"scan", "/nonexistent/se.xdi"}, "se.xdi: No such file or directory\n"},
        {"the plan's element is not the scan's",
         {"plan", "Se", "--scan", (XdiData / "cu_metal_rt.xdi").string()},
         "cu_metal_rt.xdi: the scan is of Cu, not Se\n"},
        // plot --scan fails as scan does, from the picture program.
        {"the plot's element is not the scan's",
         {"plot", "Se", "--scan", (XdiData / "cu_metal_rt.xdi").string(), "--out", "never.png"},
         "cu_metal_rt.xdi: the scan is of Cu, not Se\n"},
        {"no such file to plot",
         {"plot", "Cu", "--scan", "/nonexistent/cu.xdi", "--out", "never.png"},
         "cu.xdi: No such file or directory\n"},
        {"a plot's scan read with a warning, too short to use",
         {"plot", "Cu", "--scan", (XdiBroken / "bad_02.xdi").string(), "--edge", "K", "--out",
          "never.svg"},
         "warning: bad_02.xdi: no Element.edge field\n"
         "bad_02.xdi: the scan has 12 distinct energies; at least 20 are needed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProgramRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    // The pictures were asked for by relative names, which lead to the data folder that runCli
    // works in. A plot that fails must not leave a file there.
    EXPECT_FALSE(fs::exists(fs::path(VORTELA_DATA_DIR) / "never.png"));
    EXPECT_FALSE(fs::exists(fs::path(VORTELA_DATA_DIR) / "never.svg"));
}

// Checks that a plan may mix its sources: each row says in brackets whether its values come from
// the scan or from the table.
TEST(ScanCommandTest, PlanFromAScan) {
    const std::string zinc = (XdiData / "zn_znse_rt.xdi").string();
    const test::ProgramRun csv = runCli({"plan", "Zn", "--scan", zinc, "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::vector<std::string> rows = linesOf(csv.out);
    // A header and the four wavelengths; asserted because the rows are then read by index.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[1].starts_with("Peak (from scan),")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("Inflection (from scan),")) << rows[2];
    // The scan starts 150 eV below the edge: the low remote, 200 eV below, is the table's.
    EXPECT_TRUE(rows[3].starts_with("Low remote (from table),")) << rows[3];
    EXPECT_TRUE(rows[4].starts_with("High remote (from scan),")) << rows[4];

    const test::ProgramRun text = runCli({"plan", "Zn", "--scan", zinc});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("From the scan zn_znse_rt.xdi (ln(i0/itrans)): f'' scaled to the "
                            "table (Cromer-Liberman)"),
              std::string::npos);
    // Peak and inflection were measured on a sample here, so words about free atoms would not fit
    // this plan.
    EXPECT_EQ(text.out.find("free atom"), std::string::npos);
}

} // namespace
} // namespace vortela::cli
