/*
 * Runs the data-file tool on small made-up tables in a temporary folder and checks its exit
 * status, its messages and the files it leaves, then inspects the real generated files.
 * DabaxTables builds the input as text, a case may spoil one piece of it, the fixture writes it
 * out, and runTool starts the program through the shell. For the binary factor files, recordCounts
 * walks from the element index through the checksums to the records, and elementRecordCounts takes
 * off the leading name record.
 */
#include "tools/DataFiles.h"

#include "tools/ChantlerTable.h"
#include "tools/HenkeTable.h"

#include "data/Crc32.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vortela::tools {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and the bytes of the factor files as they are. A file that
// cannot be opened gives an empty string, so the loss shows in the caller's comparisons.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// Small but complete DABAX tables: two factor blocks each, and edges and masses for all 92
/// elements; and a Henke and a Chantler table of one point in the window for each element; so
/// that the tool succeeds on them unless a case spoils one.
struct DabaxTables {
    std::string brennanCowan = "#S  3 Li\n#L  Energy[eV]  f1  f2\n"
                               "  1004.2  0.50270E-01  0.34096E-01\n"
                               "  4000.0  0.50270E-01  0.34096E-01\n"
                               "#S  92 U \n  5000.0  1.5  2.5\n";
    std::string sasaki = "#S  4 Be\n#L PhotonEnergy[eV]  f1  f2\n"
                         "4290.12  0.0124  0.0056\n"
                         "4305.01  0.0123  0.0056\n"
                         "#S  26 Fe\n"
                         "7112.0  -8.0  0.5\n";
    std::string edges;
    std::string masses;
    std::vector<std::string> henke;    // index z - 1
    std::vector<std::string> chantler; // index z - 1

    DabaxTables() {
        for (int z = 1; z <= 92; ++z) {
            edges += "#S " + std::to_string(z) + " Xx\n#N 2\n#L K(1s1/2)  L1(2s1/2)\n  " +
                     std::to_string(1000 + z) + "  " + std::to_string(10 + z) + ".5\n";
            masses += "#S  " + std::to_string(z) + "  Xx\n#L AtomicRadius[A]  " +
                      "CovalentRadius[A]  AtomicMass\n1.0  2.0 " + std::to_string(2 * z) +
                      ".25 99\n";
            // The row at 10 eV lies outside the window, so its -9999. must not reach the output;
            // one point at 5000 eV is left, and the file sizes checked later count on that.
            henke.push_back("E(eV)\tf1\tf2\r\n10.0\t-9999.\t1.5\r\n5000.0\t" + std::to_string(z) +
                            ".5\t1.25\t\r\n");
            // Energies are in keV here: 0.001 is left out and 5.0 becomes 5000 eV. The header must
            // state the element's own Z, or the tool refuses the table.
            chantler.push_back("#  Xx:    Z = " + std::to_string(z) +
                               ";\n1.0e-03 1.0 1.0 0 0 0\n5.0e+00 " + std::to_string(z) +
                               ".25 0.5 0 0 0\n");
        }
    }

    void write(const fs::path& dir) const {
        writeFile(dir / BrennanCowanTable, brennanCowan);
        writeFile(dir / SasakiTable, sasaki);
        writeFile(dir / BindingEnergyTable, edges);
        writeFile(dir / AtomicConstantsTable, masses);
    }

    void writeHenke(const fs::path& dir) const {
        for (int z = 1; z <= 92; ++z) {
            writeFile(dir / henkeTableName(z), henke[static_cast<std::size_t>(z - 1)]);
        }
    }

    void writeChantler(const fs::path& dir) const {
        for (int z = 1; z <= 92; ++z) {
            writeFile(dir / chantlerTableName(z), chantler[static_cast<std::size_t>(z - 1)]);
        }
    }
};

void replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t position = text.find(from);
    // Without this check a case whose text is not found would spoil nothing. A failed ASSERT
    // leaves just this helper, but it marks the test as failed.
    ASSERT_NE(position, std::string::npos) << from;
    text.replace(position, from.size(), to);
}

class DataFilesTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vortela-data-test-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X in place, so pattern must be a
        // writable string and root_ is set from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        root_ = pattern;
        fs::create_directory(dabax());
        fs::create_directory(henkeDir());
        fs::create_directory(chantlerDir());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path dabax() const { return root_ / "dabax"; }
    fs::path henkeDir() const { return root_ / "henke"; }
    fs::path chantlerDir() const { return root_ / "chantler"; }
    fs::path out() const { return root_ / "out"; }

    void writeTables(const DabaxTables& tables) const {
        tables.write(dabax());
        tables.writeHenke(henkeDir());
        tables.writeChantler(chantlerDir());
    }

    /// Runs the real tool; returns its exit status and fills errors with its stderr.
    int runTool(std::string& errors) const {
        // The shell sends the standard error to a file because std::system returns nothing but a
        // status; the single quotes keep paths with spaces in one piece.
        const fs::path errorFile = root_ / "stderr.txt";
        const std::string command = std::string("'") + VORTELA_DATA_TOOL + "' --dabax '" +
                                    dabax().string() + "' --henke '" + henkeDir().string() +
                                    "' --chantler '" + chantlerDir().string() + "' --out '" +
                                    out().string() + "' >/dev/null 2>'" + errorFile.string() + "'";
        const int status = std::system(command.c_str());
        errors = readFile(errorFile);
        // The exit code can be read only if the program ended by itself; -1 stands for another
        // end, such as a signal, and matches no status the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> outFiles() const {
        std::vector<std::string> names;
        // A folder that was never made counts as empty, and the sort below is needed because
        // directory_iterator gives no fixed order.
        if (fs::exists(out())) {
            for (const auto& entry : fs::directory_iterator(out())) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
};

TEST_F(DataFilesTool, WritesTheSixFilesAndNothingElse) {
    writeTables(DabaxTables());
    std::string errors;
    ASSERT_EQ(runTool(errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"brcow.an", "chantler.an", "crolib.an",
                                                    "henke.an", "sasaki.an", "wedges.txt"}));
    // Each file opens with its element index and checksums: a header each and 12 bytes per
    // record, and 12 more for the checksum of the two. The first record names the data set in
    // 12-byte groups ("brennan-cowan" takes two).
    const auto heads = [](std::size_t records, std::size_t nameGroups) {
        return 6 + 12 * (records + 1) + 6 + 12 * (records + 2) + 6 + 12 * nameGroups;
    };
    EXPECT_EQ(readFile(out() / "henke.an").size(), heads(92, 1) + 92 * (6 + 12u));
    EXPECT_EQ(readFile(out() / "chantler.an").size(), heads(92, 1) + 92 * (6 + 12u));
    // heads(2, 2) is 42 + 54 + 30 = 126 bytes, and two records of one point each add 12 + 24,
    // giving 162. The point at 1004.2 eV is not counted because it lies below the window.
    EXPECT_EQ(readFile(out() / "brcow.an").size(), heads(2, 2) + 2 * 6 + 2 * 12u);
    EXPECT_EQ(readFile(out() / "sasaki.an").size(), heads(2, 1) + 2 * 6 + 3 * 12u);
    const std::string edges = readFile(out() / "wedges.txt");
    EXPECT_EQ(edges.substr(0, edges.find('\n') + 1), "H  1 2.25 1001.0 11.5 0.0 0.0 0.0 0.0\r\n");
}

TEST_F(DataFilesTool, StopsOnBadInputNamingFileAndLineAndLeavesNoFile) {
    struct Case {
        const char* name;
        std::function<void(DabaxTables&)> spoil;
        const char* missingTable;         // removed after writing, or nullptr
        std::string message;              // expected on stderr after the table's folder
        const char* folderName = "dabax"; // the folder the table is in
    };
    const Case cases[] = {
        {"missing table", [](DabaxTables&) {}, SasakiTable,
         "f1f2_Sasaki.dat: No such file or directory"},
        {"non-number f' of a kept point", [](DabaxTables& t) { replace(t.sasaki, "-8.0", "1.2x"); },
         nullptr, "f1f2_Sasaki.dat:6: cannot read \"1.2x\" as a number"},
        {"non-number energy", [](DabaxTables& t) { replace(t.brennanCowan, "5000.0", "5OOO.0"); },
         nullptr, "f1f2_BrennanCowan.dat:6: cannot read \"5OOO.0\" as a number"},
        {"non-number K edge", [](DabaxTables& t) { replace(t.edges, "1026", "1O26"); }, nullptr,
         "EBindEner.dat:104: cannot read \"1O26\" as a number"},
        {"non-number atomic mass", [](DabaxTables& t) { replace(t.masses, "4.25 99", "4,25 99"); },
         nullptr, "AtomicConstants.dat:6: cannot read \"4,25\" as a number"},
        {"atomic mass missing",
         [](DabaxTables& t) { replace(t.masses, "1.0  2.0 6.25 99", "1.0  2.0"); }, nullptr,
         "AtomicConstants.dat:9: no atomic mass in column 3 for LI"},
        {"element missing from the edge table",
         [](DabaxTables& t) { replace(t.edges, "#S 43 Xx", "#S 143 Xx"); }, nullptr,
         "EBindEner.dat: no entry for element 43 (TC)"},
        {"missing Henke table", [](DabaxTables&) {}, "tc.nff", "tc.nff: No such file or directory",
         "henke"},
        {"non-number Henke f2", [](DabaxTables& t) { t.henke[25] = "E f1 f2\n5000 1 O.5\n"; },
         nullptr, "fe.nff:2: cannot read \"O.5\" as a number", "henke"},
        {"missing Chantler table", [](DabaxTables&) {}, "43.dat",
         "43.dat: No such file or directory", "chantler"},
        {"Chantler table of another element",
         [](DabaxTables& t) { t.chantler[25] = t.chantler[26]; }, nullptr,
         "26.dat:1: the header states Z = 27, the table of Fe (Z = 26) was expected", "chantler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by an earlier case would otherwise be taken for output of this one.
        fs::remove_all(out());
        DabaxTables tables;
        // The text is spoiled before it is written, but a table is removed after, since
        // writeTables would put it back.
        c.spoil(tables);
        writeTables(tables);
        const fs::path folder = root_ / c.folderName;
        if (c.missingTable != nullptr) {
            fs::remove(folder / c.missingTable);
        }

        std::string errors;
        EXPECT_EQ(runTool(errors), 1);
        EXPECT_EQ(errors, "vortela-data: " + (folder / "").string() + c.message + "\n");
        EXPECT_EQ(outFiles(), std::vector<std::string>{});
    }
}

TEST_F(DataFilesTool, LeavesNoTemporaryWhenAnOutputCannotBeWritten) {
    writeTables(DabaxTables());
    fs::create_directories(out() / "sasaki.an"); // a folder where the file should go
    EXPECT_THROW(makeDataFiles(dabax(), henkeDir(), chantlerDir(), out()), std::runtime_error);
    // Writing fails at sasaki.an, when brcow.an is already in place; no temporary and no later
    // output may stand beside the two.
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"brcow.an", "sasaki.an"}));
    EXPECT_TRUE(fs::is_directory(out() / "sasaki.an"));
}

std::uint32_t littleEndianWord(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    // Takes the highest byte first, so the bytes 2C 01 00 00 give 0x012C = 300. The cast to
    // unsigned char keeps a byte of 0x80 or more from being sign-extended over the upper bits.
    // Four bytes must be there from at on.
    for (int i = 3; i >= 0; --i) {
        word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return word;
}

/// The point counts of the records of a factor file, after checking that its element index
/// gives every record's symbol, offset and count, in order, and its checksums every record's
/// CRC-32 and their own.
std::vector<std::int32_t> recordCounts(const std::string& bytes) {
    EXPECT_EQ(bytes.substr(0, 2), "##") << "no element index";
    // The index and the checksum block both have a 2-byte mark, a 4-byte count and entries of 12
    // bytes, and the checksums have one entry more. With 3 entries the checksums start at 42 and
    // the records at 96.
    const std::size_t entries = bytes.size() >= 6 ? littleEndianWord(bytes, 2) : 0;
    const std::size_t checksums = 6 + 12 * entries;
    const std::size_t firstRecord = checksums + 6 + 12 * (entries + 1);
    if (bytes.size() < firstRecord) {
        ADD_FAILURE() << "no room for the checksums";
        return {};
    }
    const auto crcOf = [&](std::size_t from, std::size_t length) {
        return crc32({reinterpret_cast<const unsigned char*>(bytes.data()) + from, length});
    };
    EXPECT_EQ(bytes.substr(checksums, 2), "#C") << "no checksums after the index";
    EXPECT_EQ(littleEndianWord(bytes, checksums + 2), entries + 1);
    // The last four bytes before the records hold the checksum of everything ahead of them, the
    // index and the records' checksums included.
    EXPECT_EQ(littleEndianWord(bytes, firstRecord - 4), crcOf(0, firstRecord - 4));
    std::vector<std::int32_t> counts;
    std::size_t position = firstRecord;
    while (position + 6 <= bytes.size()) {
        const std::uint32_t count = littleEndianWord(bytes, position + 2);
        // Widened to size_t first, so that a large count in a damaged file does not wrap in 32
        // bits and send the walk to a wrong position.
        const std::size_t length = 6 + 12 * std::size_t{count};
        const std::size_t entry = 6 + 12 * counts.size();
        const std::size_t checksum = checksums + 6 + 12 * counts.size();
        // Past the index or the end of the file the comparisons are skipped, since they would read
        // the wrong bytes or none; the two checks after the loop report the mismatch.
        if (counts.size() < entries && position + length <= bytes.size()) {
            // An index entry is the two-byte symbol padded with two zero bytes, then offset and
            // count; a checksum entry opens with the same four bytes, followed by the record's
            // CRC-32.
            EXPECT_EQ(bytes.substr(entry, 4), bytes.substr(position, 2) + std::string(2, '\0'));
            EXPECT_EQ(littleEndianWord(bytes, entry + 4), position);
            EXPECT_EQ(littleEndianWord(bytes, entry + 8), count);
            EXPECT_EQ(bytes.substr(checksum, 4), bytes.substr(entry, 4));
            EXPECT_EQ(littleEndianWord(bytes, checksum + 4), crcOf(position, length));
        }
        counts.push_back(static_cast<std::int32_t>(count));
        position += length;
    }
    EXPECT_EQ(position, bytes.size()) << "records do not end with the file";
    EXPECT_EQ(counts.size(), entries) << "an index entry for each record";
    return counts;
}

/// recordCounts of a factor file vortela-data made, without its first record, which must name
/// the data set.
std::vector<std::int32_t> elementRecordCounts(const std::string& bytes, const std::string& name) {
    std::vector<std::int32_t> counts = recordCounts(bytes);
    const std::size_t entries = bytes.size() >= 6 ? littleEndianWord(bytes, 2) : 0;
    const std::size_t firstRecord = 6 + 12 * entries + 6 + 12 * (entries + 1);
    EXPECT_EQ(bytes.substr(firstRecord, 2), "#N") << "the data set is not named first";
    // The name ends in a zero byte, and comparing that byte too keeps a longer name with the same
    // beginning from passing.
    EXPECT_EQ(bytes.substr(firstRecord + 6, name.size() + 1), name + '\0');
    // recordCounts returns an empty vector for a file too short, and erasing its first element
    // would be undefined.
    if (!counts.empty()) {
        counts.erase(counts.begin());
    }
    return counts;
}

TEST(GeneratedDataFiles, HoldTheExpectedRecordsAndEdges) {
    const fs::path dir = VORTELA_GENERATED_DATA_DIR;
    if (!fs::exists(dir / BrennanCowanFile) || !fs::exists(dir / SasakiFile) ||
        !fs::exists(dir / EdgeFile)) {
        GTEST_SKIP() << "no generated data files in " << dir;
    }
    const std::vector<std::int32_t> brennanCowan =
        elementRecordCounts(readFile(dir / BrennanCowanFile), "brennan-cowan");
    EXPECT_EQ(brennanCowan.size(), 90u);
    EXPECT_EQ(brennanCowan, std::vector<std::int32_t>(90, 555));
    EXPECT_EQ(elementRecordCounts(readFile(dir / SasakiFile), "sasaki").size(), 81u);
    EXPECT_EQ(elementRecordCounts(readFile(dir / HenkeFile), "henke").size(), 92u);
    EXPECT_EQ(elementRecordCounts(readFile(dir / CromerLibermanFile), "cromer-liberman").size(),
              90u);
    EXPECT_EQ(elementRecordCounts(readFile(dir / ChantlerFile), "chantler").size(), 92u);

    std::istringstream edges(readFile(dir / EdgeFile));
    std::string line;
    int lines = 0;
    bool ironFound = false;
    while (std::getline(edges, line)) {
        ++lines;
        // getline takes off the line feed and leaves the carriage return, so this checks for CRLF
        // line ends.
        EXPECT_TRUE(line.ends_with('\r')) << line;
        // The space keeps the match to the symbol FE alone; substr(2) then leaves Z, mass and K
        // energy as the first three fields for the stream.
        if (line.starts_with("FE ")) {
            std::istringstream fields(line.substr(2));
            int z = 0;
            double mass = 0;
            double k = 0;
            fields >> z >> mass >> k;
            EXPECT_EQ(z, 26);
            EXPECT_EQ(k, 7112.0);
            ironFound = true;
        }
    }
    EXPECT_EQ(lines, 92);
    EXPECT_TRUE(ironFound);
}

} // namespace
} // namespace vortela::tools
