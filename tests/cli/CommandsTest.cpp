/*
 * Runs the number commands from argument texts to printed result and compares the result with the
 * data files or with whole expected strings. parsed turns texts into a Request, runNumberCommand
 * answers it from a data folder, and csvRows and asFloat take CSV output apart again. The first
 * two tests read the tables in VORTELA_DATA_DIR with small parsers of their own, so the expected
 * values do not pass through the code under test. The fixture tests use a tiny data set in a
 * temporary folder, where output, error messages and the choice of data folder can be checked
 * exactly.
 */
#include "cli/Commands.h"

#include "cli/DataFolder.h"
#include "cli/FactorValues.h"
#include "data/FileError.h"
#include "tests/support/FactorFileFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vortela::cli {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, not an error, so a caller has to notice the
// missing contents itself.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating lets writeFixture restore a damaged file completely, and the stream closes on return,
// so a command run next sees all the bytes.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

Request parsed(const std::vector<std::string>& texts) {
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    auto result = parseArguments(arguments);
    // ASSERT_TRUE cannot be used in a function that returns a value. If parsing failed, std::get
    // below throws and ends the test.
    EXPECT_TRUE(std::holds_alternative<Request>(result));
    return std::get<Request>(result);
}

// Splits at commas with no regard to quotes, which suits cells that hold only symbols, names and
// numbers. An empty cell inside a line is kept, but one after a final comma is lost: "Fe,1," gives
// two cells.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// from_chars stops at the first character it cannot use, so the check on end is what rejects text
// such as 7112x. Reading as float, the type stored in the factor files, lets the tests ask for
// exact equality.
float asFloat(const std::string& text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// The points of a symbol's record, read straight from the bytes of a factor file.
std::vector<std::array<float, 3>> recordPoints(const std::string& bytes, const std::string& symbol) {
    // at stands at the start of a record: two characters of symbol, four bytes of count, then
    // twelve bytes a point. A first record of two points ends at 6 + 12 * 2 = 30, where the next
    // begins.
    std::size_t at = 0;
    const auto word = [&](std::size_t position) {
        std::uint32_t value = 0;
        // The lowest byte comes first in the file, so the bytes are gathered from last to first:
        // 02 00 00 00 gives 2. Without the cast to unsigned char, a byte of 0x80 or more could be
        // sign-extended over the bits already gathered.
        for (int k = 3; k >= 0; --k) {
            value = (value << 8) | static_cast<unsigned char>(bytes[position + k]);
        }
        return value;
    };
    while (at + 6 <= bytes.size()) {
        std::string field = bytes.substr(at, 2);
        // A one-letter symbol is padded with a blank in its field, while callers ask for the bare
        // symbol.
        if (field.back() == ' ') {
            field.pop_back();
        }
        const auto count = static_cast<std::size_t>(word(at + 2));
        at += 6;
        if (field == symbol) {
            std::vector<std::array<float, 3>> points(count);
            for (std::size_t k = 0; k < count; ++k) {
                for (std::size_t v = 0; v < 3; ++v) {
                    // bit_cast keeps the stored bits as they are, where a static_cast would
                    // convert the integer's value. f1 of the second point lies 12 + 4 = 16 bytes
                    // into the points.
                    points[k][v] = std::bit_cast<float>(word(at + 12 * k + 4 * v));
                }
            }
            return points;
        }
        at += 12 * count;
    }
    return {};
}

TEST(CommandsTest, TableGivesEveryPointOfTheDataFilesInFullPrecision) {
    struct Case {
        const char* dataSet;
        const char* file;
    };
    for (const Case& c : {Case{"sasaki", "sasaki.an"}, Case{"brennan-cowan", "brcow.an"},
                          Case{"henke", "henke.an"}, Case{"cromer-liberman", "crolib.an"},
                          Case{"chantler", "chantler.an"}}) {
        SCOPED_TRACE(c.dataSet);
        const std::string bytes = readFile(fs::path(VORTELA_DATA_DIR) / c.file);
        const auto rows = csvRows(runNumberCommand(
            parsed({"table", "fe", "29", "--data-set", c.dataSet, "--format", "csv"}),
            VORTELA_DATA_DIR));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0],
                  (std::vector<std::string>{"element", "energy_eV", "wavelength_A", "f1", "f2"}));
        // Row 0 is the heading. The index runs on over both elements, so a missing or extra point
        // shifts the rows after it, and the check after the loops catches rows left over.
        std::size_t row = 1;
        for (const char* symbol : {"FE", "CU"}) {
            const auto points = recordPoints(bytes, symbol);
            ASSERT_FALSE(points.empty());
            for (const auto& point : points) {
                ASSERT_LT(row, rows.size());
                const auto& cells = rows[row++];
                ASSERT_EQ(cells.size(), 5u);
                EXPECT_EQ(cells[0], symbol == std::string("FE") ? "Fe" : "Cu");
                EXPECT_EQ(asFloat(cells[1]), point[0]);
                EXPECT_EQ(asFloat(cells[2]),
                          static_cast<float>(WavelengthEnergyProduct / point[0]));
                EXPECT_EQ(asFloat(cells[3]), point[1]);
                EXPECT_EQ(asFloat(cells[4]), point[2]);
            }
        }
        EXPECT_EQ(row, rows.size());
    }
}

TEST(CommandsTest, EdgesAreThoseOfTheEdgeTable) {
    const std::string table = readFile(fs::path(VORTELA_DATA_DIR) / "wedges.txt");
    const auto rows = csvRows(
        runNumberCommand(parsed({"edges", "Fe", "se", "92", "--format", "csv"}), VORTELA_DATA_DIR));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"element", "K", "L1", "L2", "L3", "M1", "M2"}));
    std::size_t row = 1;
    for (const char* symbol : {"FE", "SE", "U "}) {
        // The table's own line: symbol, atomic number, mass, then the six energies.
        const std::size_t line = table.find(std::string("\n") + symbol);
        ASSERT_NE(line, std::string::npos);
        // line is the newline before the symbol, so the fields start three characters on. With
        // newlines at 100 and 160, that takes 57 characters from 103. On a last line without a
        // newline the length is huge and substr stops at the end of the text.
        std::istringstream fields(table.substr(line + 3, table.find('\n', line + 1) - line - 3));
        std::string number;
        std::string mass;
        fields >> number >> mass;
        const auto& cells = rows[row++];
        for (std::size_t k = 1; k <= 6; ++k) {
            std::string energy;
            fields >> energy;
            EXPECT_EQ(asFloat(cells[k]), static_cast<float>(std::stod(energy))) << symbol << k;
        }
    }
}

// A folder holding a small hand-made data set, to show each output format whole.
class FixtureFolderTest : public ::testing::Test {
protected:
    FixtureFolderTest() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        folder = fs::temp_directory_path() /
                 ("vortela-cli-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        writeFixture();
    }

    void writeFixture() {
        std::string bytes;
        // These values are exact in binary, so they can print as the short texts the cases expect.
        // Each K edge falls between its element's two points: 7112 between 7000 and 7200 for Fe,
        // 8979 between 7000 and 9000.5 for Cu.
        test::appendRecord(bytes, "FE", {{7000, -3.5f, 0.5f}, {7200, -4.25f, 3.75f}});
        test::appendRecord(bytes, "CU", {{7000, -1.25f, 0.125f}, {9000.5f, -2, 4}});
        writeFile(folder / "sasaki.an", bytes);
        writeFile(folder / "wedges.txt", "FE 26 55.847 7112.0 844.6 719.9 706.8 91.3 52.7\n"
                                         "CU 29 63.546 8979.0 1096.7 952.3 932.7 122.5 77.3\n");
    }
    ~FixtureFolderTest() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(FixtureFolderTest, EachFormatWholeForPeopleAndForPrograms) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Without --interpolate the nearest point is printed with its own energy. For Cu, 7150 is 150
    // eV from 7000 but 1850.5 eV from 9000.5, so both energies give the 7000 row, and the repeat
    // is kept. With it, 7100 stays as asked, but the edge at 7112 lies in the gap, so Fe takes the
    // values at 7000 and not the line's -3.875 and 2.125.
    const std::vector<Case> cases = {
        {"values as text",
         {"values", "Fe", "cu", "--energy", "7050", "7150"},
         "Element  Energy (eV)  Wavelength (\xC3\x85)     f'    f''\n"
         "Fe              7000       1.7711428   -3.5    0.5\n"
         "Fe              7200       1.7219445  -4.25   3.75\n"
         "Cu              7000       1.7711428  -1.25  0.125\n"
         "Cu              7000       1.7711428  -1.25  0.125\n"},
        {"values interpolated below an edge, as csv",
         {"values", "Fe", "--energy", "7100", "--interpolate", "--format", "csv"},
         "element,energy_eV,wavelength_A,f1,f2\n"
         "Fe,7100,1.7461972,-3.5,0.5\n"},
        {"values by wavelength, as json",
         {"values", "Cu", "--wavelength", "1.7711428", "--format", "json"},
         "[\n  {\"element\": \"Cu\", \"energy_eV\": 7000, \"wavelength_A\": 1.7711428, "
         "\"f1\": -1.25, \"f2\": 0.125}\n]\n"},
        {"table as csv",
         {"table", "Cu", "--format", "csv"},
         "element,energy_eV,wavelength_A,f1,f2\n"
         "Cu,7000,1.7711428,-1.25,0.125\n"
         "Cu,9000.5,1.3774791,-2,4\n"},
        {"edges as text",
         {"edges", "Fe", "Cu"},
         "Element  K (eV)  L1 (eV)  L2 (eV)  L3 (eV)  M1 (eV)  M2 (eV)\n"
         "Fe         7112    844.6    719.9    706.8     91.3     52.7\n"
         "Cu         8979   1096.7    952.3    932.7    122.5     77.3\n"},
        {"edges as json",
         {"edges", "Fe", "--format", "json"},
         "[\n  {\"element\": \"Fe\", \"K\": 7112, \"L1\": 844.6, \"L2\": 719.9, \"L3\": 706.8, "
         "\"M1\": 91.3, \"M2\": 52.7}\n]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runNumberCommand(parsed(c.arguments), folder), c.expected);
    }
}

TEST_F(FixtureFolderTest, BadDataFilesAreNamedWithWhatIsWrong) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::function<void()> damage;
        std::string message;
    };
    const std::string sasaki = (folder / "sasaki.an").string();
    const std::string wedges = (folder / "wedges.txt").string();
    // Fe's record fills the first 30 bytes and Cu's header the next 6, so a file cut to 40 bytes
    // still has Fe whole and only four bytes of Cu's points.
    const std::vector<Case> cases = {
        {"a record cut short", {"table", "Cu"},
         [&] { writeFile(sasaki, readFile(sasaki).substr(0, 40)); },
         sasaki + ": record for CU cut short at byte 40"},
        {"a missing factor file", {"table", "Cu"}, [&] { fs::remove(sasaki); },
         sasaki + ": No such file or directory"},
        {"an unreadable edge energy", {"edges", "Cu"},
         [&] { writeFile(wedges, "CU 29 63.546 89x79.0 1 1 1 1 1\n"); },
         wedges + ": line 1: cannot read \"89x79.0\" as a number"},
        {"an energy outside the table", {"values", "Fe", "--energy", "9000"}, [] {},
         "9000 eV is outside the Sasaki table of Fe, which runs from 7000 to 7200 eV"},
        {"a wavelength outside the table", {"values", "Fe", "--wavelength", "1"}, [] {},
         "1 \xC3\x85 (12398 eV) is outside the Sasaki table of Fe, which runs from 7000 to "
         "7200 eV"},
        {"an element the file lacks", {"values", "Ni", "--energy", "8000"}, [] {},
         "Ni is not in the Sasaki table, which holds Fe and Cu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFixture(); // each case damages a fresh copy
        c.damage();
        try {
            runNumberCommand(parsed(c.arguments), folder);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST_F(FixtureFolderTest, DataFolderOrder) {
    const fs::path elsewhere = folder / "installed";
    fs::create_directories(elsewhere);
    const std::vector<std::string> needed = {"sasaki.an"};
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    // A folder given in the first or second place is returned without a search for the needed
    // file, and wins even though the working folder holds sasaki.an.
    EXPECT_EQ(chooseDataFolder({fs::path("/opt/a"), fs::path("/opt/b"), elsewhere}, needed),
              "/opt/a");
    EXPECT_EQ(chooseDataFolder({std::nullopt, fs::path("/opt/b"), elsewhere}, needed), "/opt/b");
    // The empty path stands for the working folder: joined with a file name it leaves the plain
    // relative name.
    EXPECT_EQ(chooseDataFolder({std::nullopt, std::nullopt, elsewhere}, needed), fs::path());
    // This folder is empty, so the working folder no longer qualifies and the choice falls to the
    // third folder, or to an error if that lacks the file too.
    fs::current_path(elsewhere);
    try {
        chooseDataFolder({std::nullopt, std::nullopt, folder / "share" / ".." / "none"}, needed);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), "sasaki.an: no such file in the working folder nor in " +
                                (folder / "none").string() +
                                "; name the data folder with --data DIR or VORTELA_DATA_DIR");
    }
    EXPECT_EQ(chooseDataFolder({std::nullopt, std::nullopt, folder}, needed), folder);
    // The working folder belongs to the whole process, so it must be put back before the
    // destructor removes the folder it now lies in.
    fs::current_path(before);
}

} // namespace
} // namespace vortela::cli
