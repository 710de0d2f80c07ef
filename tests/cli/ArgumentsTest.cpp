/*
 * Checks how a command line becomes either a request or an error with a message and an exit code.
 * Two tables carry most of the work: accepted lines, each with a function that inspects the
 * resulting request, and refused lines, each with the exact message and code expected. The same
 * rules often appear in both, once where they let an argument through and once where they stop it,
 * so a change to the parser usually touches both tables. A last test covers how long arguments are
 * shortened in messages.
 */
#include "cli/Arguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vortela::cli {
namespace {

// Builds the string views the parser takes. They borrow from the caller's strings, so those must
// outlive the call. The first string is the command itself; no program name comes before it.
std::variant<Request, ArgumentError> parse(const std::vector<std::string>& texts) {
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return parseArguments(arguments);
}

// A command line that must parse. The check looks at the fields its case is about, so a field it
// passes over is not covered there.
struct AcceptedCase {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(const Request&)> check;
};

TEST(ArgumentsTest, AcceptedCommandLines) {
    const std::vector<AcceptedCase> cases = {
        {"symbols in any case and atomic numbers",
         {"table", "se", "SE", "Se", "34", "u"},
         [](const Request& r) {
             // Repeated elements are neither merged nor refused: four spellings of selenium give
             // 34 four times, in the order typed. The fields after it are the defaults when no
             // option is given.
             EXPECT_EQ(r.command, Command::Table);
             EXPECT_EQ(r.elements, (std::vector<int>{34, 34, 34, 34, 92}));
             EXPECT_EQ(r.dataSet, DataSet::Sasaki);
             EXPECT_EQ(r.format, OutputFormat::Text);
             EXPECT_FALSE(r.dataFolder);
         }},
        {"several energies, inline too, then an element after another option",
         {"values", "Fe", "--energy", "7112", "8000", "9000", "--energy=10000", "--interpolate",
          "Cu"},
         [](const Request& r) {
             // An energy option goes on taking values until the next option, so 8000 and 9000
             // belong to it. Copper counts as an element again only because it follows
             // --interpolate, which takes no value.
             EXPECT_EQ(r.elements, (std::vector<int>{26, 29}));
             // Four probes from two uses of --energy: the second adds to the list, unlike options
             // such as --format, which are refused when given twice. The count is asserted because
             // the lines below index into the list.
             ASSERT_EQ(r.probes.size(), 4u);
             EXPECT_EQ(r.probes[1].energy, 8000);
             EXPECT_EQ(r.probes[3].energy, 10000);
             // The side that was not typed is derived, here the wavelength from the energy;
             // byWavelength records which of the two the user gave.
             EXPECT_EQ(r.probes[0].wavelength, CodataWavelengthEnergyProduct / 7112);
             EXPECT_FALSE(r.probes[0].byWavelength);
             EXPECT_TRUE(r.interpolate);
         }},
        {"wavelengths give energies through CODATA's hc, not the window's 12398",
         {"values", "26", "--wavelength", "1.5418"},
         [](const Request& r) {
             ASSERT_EQ(r.probes.size(), 1u);
             // About 8041.5 eV; with 12398 it would be about 8041.2. The comparison is exact, so
             // the parser has to do this same single division.
             EXPECT_EQ(r.probes[0].energy, 12398.42 / 1.5418);
             EXPECT_EQ(r.probes[0].wavelength, 1.5418);
             EXPECT_TRUE(r.probes[0].byWavelength);
             EXPECT_EQ(r.probes[0].asked, "1.5418");
         }},
        {"common options in any case",
         {"edges", "Fe", "--data-set", "Brennan-Cowan", "--format=JSON", "--data", "/tmp/x"},
         [](const Request& r) {
             // The values of --data-set and --format are matched without regard to case.
             EXPECT_EQ(r.dataSet, DataSet::BrennanCowan);
             EXPECT_EQ(r.format, OutputFormat::Json);
             EXPECT_EQ(r.dataFolder, "/tmp/x");
         }},
        {"henke, in any case",
         {"table", "Fe", "--data-set", "HENKE"},
         [](const Request& r) { EXPECT_EQ(r.dataSet, DataSet::Henke); }},
        {"cromer-liberman",
         {"table", "Fe", "--data-set", "cromer-liberman"},
         [](const Request& r) { EXPECT_EQ(r.dataSet, DataSet::CromerLiberman); }},
        {"plan with its options, a negative offset taken as a value",
         {"plan", "Se", "--edge", "l3", "--sites", "2", "--atoms", "1500", "--low-remote",
          "-150", "--high-remote=400"},
         [](const Request& r) {
             EXPECT_EQ(r.command, Command::Plan);
             // The edge is stored as a number, so l3 in small letters becomes 3.
             EXPECT_EQ(r.edge, 3);
             EXPECT_EQ(r.plan.anomalousSites, 2);
             EXPECT_EQ(r.plan.sizeUnit, MoleculeSizeUnit::Atoms);
             EXPECT_EQ(r.plan.moleculeSize, 1500);
             // A leading dash does not make an option of -150: after an option that wants a number
             // it is read as the value. An unknown short option such as -e is still refused.
             EXPECT_EQ(r.plan.lowRemoteOffset, -150);
             EXPECT_EQ(r.plan.highRemoteOffset, 400);
         }},
        {"plot with the window's size by default",
         {"plot", "Fe", "Cu", "--out", "fe.PNG"},
         [](const Request& r) {
             // The picture format follows from the file's ending in any case, while the file name
             // itself keeps the spelling it was given.
             EXPECT_EQ(r.pictureFormat, PictureFormat::Png);
             EXPECT_EQ(r.outFile, "fe.PNG");
             EXPECT_EQ(r.width, 1008);
             EXPECT_EQ(r.height, 423);
             // Without --energy-range the limits stay unset, which is different from a range of
             // zero.
             EXPECT_FALSE(r.rangeMin);
         }},
        {"plot with a range and a size written with the times sign",
         {"plot", "Fe", "--out=a.svg", "--size", "800\xC3\x97" "600", "--energy-range",
          "6000:9000.5"},
         [](const Request& r) {
             // The size is split at the UTF-8 times sign as well as at an x. In the argument
             // above, the literal is broken after the sign because a hex escape would otherwise
             // swallow the digits of 600.
             EXPECT_EQ(r.pictureFormat, PictureFormat::Svg);
             EXPECT_EQ(r.width, 800);
             EXPECT_EQ(r.height, 600);
             EXPECT_EQ(r.rangeMin, 6000);
             EXPECT_EQ(r.rangeMax, 9000.5);
         }},
        {"plot size written with an x, to a PDF",
         {"plot", "Fe", "--out", "a.pdf", "--size=640x480"},
         [](const Request& r) {
             EXPECT_EQ(r.pictureFormat, PictureFormat::Pdf);
             EXPECT_EQ(r.width, 640);
             EXPECT_EQ(r.height, 480);
         }},
        {"a wavelength too short for any energy is left to the table's range check",
         {"values", "Fe", "--wavelength", "1e-320"},
         [](const Request& r) {
             ASSERT_EQ(r.probes.size(), 1u);
             // 1e-320 is tiny but still positive, so it passes the check for positive values;
             // dividing by it overflows to infinity, and the parser lets that through.
             EXPECT_EQ(r.probes[0].energy, std::numeric_limits<Real>::infinity());
         }},
        {"an energy of many digits is kept quoted short for messages",
         {"values", "Fe", "--energy", "3000." + std::string(131000, '0')},
         [](const Request& r) {
             ASSERT_EQ(r.probes.size(), 1u);
             // The whole text is read for the value; only the copy kept for messages is cut.
             EXPECT_EQ(r.probes[0].energy, 3000);
             // The cut falls after 60 characters: the 5 of "3000." and 55 zeros, then three dots.
             EXPECT_EQ(r.probes[0].asked, "3000." + std::string(55, '0') + "...");
         }},
        {"energies with units, and wavelengths given to --energy",
         {"values", "Se", "--energy", "12.658keV", "12658eV", "12658", "0.9795A", "0.9795 \xC3\x85",
          "0.9795\xE2\x84\xAB", "1.2658E1KEV"},
         [](const Request& r) {
             ASSERT_EQ(r.probes.size(), 7u);
             // The four energies: in keV, in eV, without a unit, and with an exponent before the
             // unit, where 1.2658E1 is 12.658 and KEV makes it 12658. Equality is exact, so
             // scaling from keV must not leave a rounding error.
             for (const std::size_t k : {0, 1, 2, 6}) {
                 EXPECT_EQ(r.probes[k].energy, 12658) << k;
                 EXPECT_FALSE(r.probes[k].byWavelength) << k;
             }
             EXPECT_TRUE(r.probes[0].inKiloElectronVolts);
             // The text kept for messages has lost its unit, so the flag for keV is what still
             // tells 12.658 keV from 12.658 eV.
             EXPECT_EQ(r.probes[0].asked, "12.658");
             EXPECT_FALSE(r.probes[1].inKiloElectronVolts);
             // The three wavelengths end in a plain A, in the letter Å after a blank, and in the
             // separate Unicode angstrom sign. All must count as the same unit.
             for (const std::size_t k : {3, 4, 5}) {
                 EXPECT_TRUE(r.probes[k].byWavelength) << k;
                 EXPECT_EQ(r.probes[k].wavelength, 0.9795) << k;
                 EXPECT_EQ(r.probes[k].energy, CodataWavelengthEnergyProduct / 0.9795) << k;
                 EXPECT_EQ(r.probes[k].asked, "0.9795") << k;
             }
         }},
        {"an energy given to --wavelength",
         {"values", "Se", "--wavelength", "12658ev", "0.9795"},
         [](const Request& r) {
             ASSERT_EQ(r.probes.size(), 2u);
             // A unit outweighs the option's name, so one list may mix energies and wavelengths;
             // the bare 0.9795 falls back to what the option stands for.
             EXPECT_FALSE(r.probes[0].byWavelength);
             EXPECT_EQ(r.probes[0].energy, 12658);
             EXPECT_TRUE(r.probes[1].byWavelength);
         }},
        {"a range in keV and eV",
         {"plot", "Fe", "--out", "a.png", "--energy-range", "6keV:9000.5eV"},
         [](const Request& r) {
             // Each end of the range carries its own unit, and both are stored in eV.
             EXPECT_EQ(r.rangeMin, 6000);
             EXPECT_EQ(r.rangeMax, 9000.5);
         }},
        {"a range of wavelengths, from the short one, is the range of their energies",
         {"plot", "Fe", "--out", "a.png", "--energy-range", "1.2A:1.8A"},
         [](const Request& r) {
             // The longer wavelength has the lower energy, so the ends change places: 1.8 gives
             // about 6888 eV as the minimum and 1.2 about 10332 eV as the maximum.
             EXPECT_EQ(r.rangeMin, CodataWavelengthEnergyProduct / 1.8);
             EXPECT_EQ(r.rangeMax, CodataWavelengthEnergyProduct / 1.2);
         }},
        {"plan offsets in keV and eV",
         {"plan", "Se", "--low-remote", "-0.15keV", "--high-remote", "400eV"},
         [](const Request& r) {
             // Offsets take the same energy units and keep their sign: -0.15 keV is -150 eV.
             EXPECT_EQ(r.plan.lowRemoteOffset, -150);
             EXPECT_EQ(r.plan.highRemoteOffset, 400);
         }},
        {"a paper figure by default: 12 x 8 cm at 300 dpi, 9 points, sets in order",
         {"plot", "Se", "--out", "a.png", "--style", "Paper", "--data-set", "henke,sasaki"},
         [](const Request& r) {
             EXPECT_EQ(r.style, PlotStyle::Paper);
             // Figure sizes are held in whole points, 72 to the inch: 12 cm is 12 / 2.54 * 72 =
             // 340.16, so 340, and 8 cm is 226.77, so 227.
             EXPECT_EQ(r.figureWidth, 340);
             EXPECT_EQ(r.figureHeight, 227);
             EXPECT_EQ(r.dpi, 300);
             EXPECT_EQ(r.fontSize, 9);
             // The list keeps the order typed, and the single data set is the first of the list,
             // not the usual default.
             EXPECT_EQ(r.dataSets, (std::vector<DataSet>{DataSet::Henke, DataSet::Sasaki}));
             EXPECT_EQ(r.dataSet, DataSet::Henke);
             EXPECT_FALSE(r.wavelengthAxis || r.markers);
         }},
        {"a paper figure's size in inches or millimetres, to the whole point",
         {"plot", "Se", "--out", "a.pdf", "--style=paper", "--size", "3.5X2.5IN", "--dpi", "600",
          "--font-size", "7.5", "--wavelength-axis", "--markers"},
         [](const Request& r) {
             // 3.5 inches are 252 points and 2.5 are 180. The separator and the unit are accepted
             // in capitals too.
             EXPECT_EQ(r.figureWidth, 252);
             EXPECT_EQ(r.figureHeight, 180);
             EXPECT_EQ(r.dpi, 600);
             EXPECT_EQ(r.fontSize, 7.5);
             EXPECT_TRUE(r.wavelengthAxis && r.markers);
         }},
        {"millimetres with the times sign",
         {"plot", "Se", "--out", "a.svg", "--style", "paper", "--size", "85\xC3\x97"
                                                                        "60mm"},
         [](const Request& r) {
             EXPECT_EQ(r.figureWidth, 241);  // 240.9
             EXPECT_EQ(r.figureHeight, 170); // 170.1
         }},
        {"the window's picture stays the default, in pixels",
         {"plot", "Se", "--out", "a.png", "--size", "800x600"},
         [](const Request& r) {
             // The same option means pixels here because no paper style was asked for.
             EXPECT_EQ(r.style, PlotStyle::Window);
             EXPECT_EQ(r.width, 800);
             EXPECT_TRUE(r.dataSets.empty()); // the default set alone
         }},
        {"help anywhere wins, and names the command",
         {"values", "--frob", "--help"},
         [](const Request& r) {
             // Help is found before the other arguments are judged, so the unknown option beside
             // it brings no error.
             EXPECT_EQ(r.command, Command::Help);
             EXPECT_EQ(r.helpFor, Command::Values);
             EXPECT_FALSE(r.showVersion);
         }},
        {"help before any command is the whole help",
         {"-h", "plot"},
         [](const Request& r) {
             EXPECT_EQ(r.command, Command::Help);
             // Only a command that stands before the help option is remembered; the plot after -h
             // is not taken as the topic.
             EXPECT_FALSE(r.helpFor);
         }},
        {"the version",
         {"--version"},
         [](const Request& r) {
             // The version has no command of its own: it arrives as help with a flag set, so code
             // handling help must look at the flag to tell them apart.
             EXPECT_EQ(r.command, Command::Help);
             EXPECT_TRUE(r.showVersion);
         }},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse(c.arguments);
        // The text after the assertion is evaluated only when it fails, so the error is taken out
        // only when no request is there. A failure also ends the test, leaving the later cases
        // unrun.
        ASSERT_TRUE(std::holds_alternative<Request>(parsed))
            << std::get<ArgumentError>(parsed).message;
        c.check(std::get<Request>(parsed));
    }
}

// A command line that must be refused. The exit code is 1 when an element, edge, number, range or
// size cannot be accepted, and 2 when the line itself is wrong: its command, options, formats,
// data set, file ending or number of elements.
struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
    int exitCode;
};

TEST(ArgumentsTest, RefusalsNameTheArgumentAndWhatWouldBeRight) {
    // Ends the messages about commands, unknown or misplaced options and some missing values; the
    // others say what to type instead.
    const std::string hint = "; see vortela-cli --help";
    // Several cases sit at a limit. Uranium, 92, is the last element, so 93 is refused. A side of
    // 8001 pixels is one too many and is called too large, while a number too long to hold gets
    // the message for an unreadable size. Cu after --energy 7112 is read as one more energy, the
    // counterpart of the accepted line where an option stands between. A range from high to low is
    // refused for energies, though wavelengths may run from the short one.
    const std::vector<RefusedCase> cases = {
        {"no command", {}, "no command given: use values, table, edges, plot, plan or scan" + hint, 2},
        {"unknown command", {"frob"},
         "\"frob\" is not a command: use values, table, edges, plot, plan or scan" + hint, 2},
        {"option first", {"--energy", "7112"},
         "\"--energy\" is not a command: use values, table, edges, plot, plan or scan" + hint, 2},
        {"unknown option", {"table", "Fe", "--frob"}, "unknown option \"--frob\"" + hint, 2},
        {"short option", {"table", "Fe", "-e"}, "unknown option \"-e\"" + hint, 2},
        {"option of another command", {"table", "Fe", "--energy", "7112"},
         "--energy is not an option of table" + hint, 2},
        {"no element", {"values", "--energy", "7112"},
         "values needs at least one element, e.g. vortela-cli values Fe --energy 7112", 2},
        {"values without an energy", {"values", "Fe"},
         "values needs --energy E\xE2\x80\xA6 (eV) or --wavelength L\xE2\x80\xA6 (\xC3\x85), "
         "e.g. --energy 7112",
         2},
        {"values with both", {"values", "Fe", "--energy", "7112", "--wavelength", "1.5"},
         "values takes --energy or --wavelength, not both", 2},
        {"energy with no value", {"values", "Fe", "--energy", "--interpolate"},
         "--energy needs a value, e.g. --energy 7112", 2},
        {"option value missing at the end", {"table", "Fe", "--format"},
         "--format needs a value" + hint, 2},
        {"flag with a value", {"values", "Fe", "--energy", "1", "--interpolate=yes"},
         "--interpolate takes no value", 2},
        {"unknown format", {"table", "Fe", "--format", "xml"},
         "--format: \"xml\" is not a format: use text, csv or json (efs for scan, shelx or "
         "phenix for plan)", 2},
        {"a scan's format asked of a plan", {"plan", "Se", "--format", "efs"},
         "--format efs is written by scan, not by plan", 2},
        {"a plan's format asked of values", {"values", "Se", "--energy", "1", "--format", "SHELX"},
         "--format shelx is written by plan, not by values", 2},
        {"unknown data set", {"table", "Fe", "--data-set", "henkel"},
         "--data-set: \"henkel\" is not a data set: use sasaki, brennan-cowan, henke, "
         "cromer-liberman or chantler",
         2},
        {"empty data folder", {"table", "Fe", "--data="},
         "--data needs the name of the folder holding the data files", 2},
        {"three elements to plot", {"plot", "Fe", "Cu", "Ni", "--out", "a.png"},
         "plot draws one or two elements, not 3", 2},
        {"plot without a file", {"plot", "Fe"},
         "plot needs --out FILE.png, FILE.svg or FILE.pdf", 2},
        {"plot to an unknown kind of file", {"plot", "Fe", "--out", "a.jpg"},
         "--out: \"a.jpg\" should end in .png, .svg or .pdf", 2},
        {"plan of two elements", {"plan", "Se", "Br"}, "plan takes one element, not 2", 2},
        {"plan with residues and atoms", {"plan", "Se", "--residues", "9", "--atoms", "70"},
         "plan takes --residues or --atoms, not both", 2},
        {"plan option elsewhere", {"table", "Se", "--sites", "2"},
         "--sites is not an option of table" + hint, 2},
        {"unknown edge", {"plan", "Se", "--edge", "M7"},
         "--edge: \"M7\" is not an edge: use K, L1, L2 or L3", 1},
        {"an M edge is not planned", {"plan", "U", "--edge", "M1"},
         "--edge: \"M1\" is not an edge: use K, L1, L2 or L3", 1},
        {"fractional count", {"plan", "Se", "--sites", "1.5"},
         "--sites: cannot read \"1.5\" as a whole number", 1},
        {"unreadable offset", {"plan", "Se", "--high-remote", "far"},
         "--high-remote: cannot read \"far\" as a number of eV", 1},
        {"not an element", {"table", "Xx"}, "Xx is not an element", 1},
        {"atomic number beyond uranium", {"table", "93"}, "93 is not an element", 1},
        {"atomic number zero", {"edges", "0"}, "0 is not an element", 1},
        {"control bytes shown as question marks", {"table", "F\ne"}, "F?e is not an element", 1},
        {"unreadable energy", {"values", "Fe", "--energy", "7x"},
         "--energy: cannot read \"7x\" as a number", 1},
        {"an element after the energies is read as one", {"values", "Fe", "--energy", "7112", "Cu"},
         "--energy: cannot read \"Cu\" as a number", 1},
        {"a decimal comma is no list", {"values", "Fe", "--wavelength", "1,5"},
         "--wavelength: cannot read \"1,5\" as a number", 1},
        {"negative energy", {"values", "Fe", "--energy", "-5"},
         "--energy: \"-5\" is not a positive energy in eV", 1},
        {"zero wavelength", {"values", "Fe", "--wavelength", "0"},
         "--wavelength: \"0\" is not a positive wavelength in \xC3\x85", 1},
        {"range without a colon", {"plot", "Fe", "--out", "a.png", "--energy-range", "7000"},
         "--energy-range: cannot read \"7000\" as LOW:HIGH in eV, e.g. 6000:9000", 1},
        {"range with a bad number", {"plot", "Fe", "--out", "a.png", "--energy-range", "7000:x"},
         "--energy-range: cannot read \"x\" as a number", 1},
        {"range the wrong way", {"plot", "Fe", "--out", "a.png", "--energy-range", "9000:7000"},
         "--energy-range: \"9000:7000\" must go from a low energy to a higher one, e.g. "
         "6000:9000",
         1},
        {"an option given twice",
         {"table", "Fe", "--data-set", "sasaki", "--data-set", "chantler"},
         "--data-set is given twice (\"sasaki\" and \"chantler\"): give it once",
         2},
        {"an option given twice, once inline",
         {"edges", "Fe", "--format=csv", "--format", "csv"},
         "--format is given twice (\"csv\" and \"csv\"): give it once",
         2},
        {"a plan option given twice",
         {"plan", "Se", "--sites", "1", "--sites=2"},
         "--sites is given twice (\"1\" and \"2\"): give it once",
         2},
        {"a unit alone",
         {"values", "Fe", "--energy", "keV"},
         "--energy: cannot read \"keV\" as a number",
         1},
        {"a unit not known",
         {"values", "Fe", "--energy", "7.1MeV"},
         "--energy: cannot read \"7.1MeV\" as a number",
         1},
        {"a negative energy in keV",
         {"values", "Fe", "--wavelength", "-7keV"},
         "--wavelength: \"-7keV\" is not a positive energy",
         1},
        {"a zero wavelength given to --energy",
         {"values", "Fe", "--energy", "0A"},
         "--energy: \"0A\" is not a positive wavelength",
         1},
        {"a wavelength for an offset from the edge",
         {"plan", "Se", "--high-remote", "1A"},
         "--high-remote: \"1A\" is a wavelength; give the offset from the edge in eV or keV",
         1},
        {"a range from a wavelength of zero",
         {"plot", "Fe", "--out", "a.png", "--energy-range", "0A:1A"},
         "--energy-range: \"0A\" is not a positive wavelength",
         1},
        {"size too large", {"plot", "Fe", "--out", "a.png", "--size", "20000x20000"},
         "--size: \"20000x20000\" is larger than 8000 pixels a side", 1},
        {"size one pixel too high", {"plot", "Fe", "--out", "a.png", "--size", "10x8001"},
         "--size: \"10x8001\" is larger than 8000 pixels a side", 1},
        {"size beyond any number",
         {"plot", "Fe", "--out", "a.png", "--size", "1x99999999999999999999"},
         "--size: cannot read \"1x99999999999999999999\" as WIDTH\xC3\x97HEIGHT in pixels from 1 "
         "to 8000, e.g. 1008\xC3\x97" "423",
         1},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<ArgumentError>(parsed));
        // The whole text is compared, so rewording a message in the parser means changing it here
        // as well.
        EXPECT_EQ(std::get<ArgumentError>(parsed).message, c.message);
        EXPECT_EQ(std::get<ArgumentError>(parsed).exitCode, c.exitCode);
    }
}

TEST(ArgumentsTest, LongArgumentsAreCutInMessages) {
    // 500 letters are far beyond the 60 that a message quotes.
    const std::string longName(500, 'q');
    const auto parsed = parse({"table", longName});
    ASSERT_TRUE(std::holds_alternative<ArgumentError>(parsed));
    EXPECT_EQ(std::get<ArgumentError>(parsed).message,
              std::string(60, 'q') + "... is not an element");
    // A character of two bytes across the cut is left out whole.
    const auto accented = parse({"table", std::string(59, 'q') + "\xC3\xA9" + "q"});
    // The argument is 59 letters, a character of two bytes and one more letter. A cut at byte 60
    // would split that character and leave broken UTF-8 in the message, so the quote stops at 59.
    ASSERT_TRUE(std::holds_alternative<ArgumentError>(accented));
    EXPECT_EQ(std::get<ArgumentError>(accented).message,
              std::string(59, 'q') + "... is not an element");
}

} // namespace
} // namespace vortela::cli
