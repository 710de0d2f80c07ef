#include "tools/FactorTable.h"

#include "data/FactorFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <sstream>
#include <string>

namespace vortela::tools {
namespace {

/// Bytes from hex pairs; blanks are only for reading.
std::string hex(const std::string& text) {
    std::string bytes;
    std::string pair;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            pair += c;
            if (pair.size() == 2) {
                bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
                pair.clear();
            }
        }
    }
    return bytes;
}

TEST(FactorTable, TurnsBlocksIntoRecordsOfTheEnergyWindow) {
    std::istringstream table("#F tiny.dat\n"
                             "#UD Column description: Energy[eV] f1 f2\n"
                             "#S  3 Li\n"
                             "#UF1ADD   3.\n"
                             "#N 3\n"
                             "#L  Energy[eV]  f1  f2\n"
                             "  1004.2       0.50270E-01   0.34096E-01\n"
                             "  3999.9       0.50270E-01   0.34096E-01\n"
                             "  4000.0       0.50270E-01   0.34096E-01\n"
                             "  0.12345E+05  -0.11111E+01  1.5\n"
                             "#S  92 U \n"
                             "#L PhotonEnergy[eV]  f1  f2\n"
                             "40000\t-2.5\t3.25\r\n"
                             "40000.1  1.0  1.0\n"
                             "5000.0  1.0000000596046447753906251  0.5\n"
                             "\n"
                             "#S  8 0\n" // the symbol comes from Z, whatever the header says
                             "1.0E+04  0.1  0.2\n"
                             "0.5E+05  0.1  0.2\n");
    const std::string expected =
        hex("2323 03000000"                // the element index, 3 entries
            "4c49 0000 60000000 02000000"  // "LI" at byte 96, 2 points
            "5520 0000 7e000000 02000000"  // "U " at byte 126, 2 points
            "4f20 0000 9c000000 01000000"  // "O " at byte 156, 1 point
            "2343 04000000"                // the checksums, one more entry than the index
            "4c49 0000 287e0cbe 00000000"  // CRC-32 of the "LI" record
            "5520 0000 893d455a 00000000"  // of the "U " record
            "4f20 0000 96fbcab9 00000000"  // of the "O " record
            "2323 0000 00000000 09c52db0"  // of the index and checksums before it
            "4c49 02000000"                // "LI", 2 points
            "00007a45 eae74d3d 3fa80b3d"   // 4000, 0.05027, 0.034096
            "00e44046 86388ebf 0000c03f"   // 12345, -1.1111, 1.5
            "5520 02000000"                // "U ", 2 points
            "00401c47 000020c0 00005040"   // 40000, -2.5, 3.25
            "00409c45 0100803f 0000003f"   // 5000, f' correctly rounded up, 0.5
            "4f20 01000000"                // "O ", 1 point
            "00401c46 cdcccc3d cdcc4c3e"); // 10000, 0.1, 0.2

    EXPECT_EQ(encodeFactorFile(readFactorTable(table, "tiny.dat")), expected);
}

// The set's name goes into the index's first entry: the file reads as one without it under
// its own name or any name that is no set's, and is refused under another set's name.
TEST(FactorTable, TheFileNamesItsDataSet) {
    const std::vector<FactorRecord> records = {{26, {{7000, -3.5f, 0.5f}, {8000, -1.5f, 3.5f}}}};
    const std::string named = encodeFactorFile(records, "henke");
    ASSERT_NE(named, encodeFactorFile(records));
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(named.data()),
                                               named.size());
    struct Case {
        const char* fileName;
        std::string error;
    };
    const Case cases[] = {
        {"henke.an", ""},
        {"/data/henke.an", ""},
        {"mine.an", ""},
        {"sasaki.an", "sasaki.an: the file holds the Henke data set, not the Sasaki one its name "
                      "stands for"},
        {"data/crolib.an", "data/crolib.an: the file holds the Henke data set, not the "
                           "Cromer-Liberman one its name stands for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        CurveSlot slot;
        PlotRange range;
        try {
            EXPECT_TRUE(findFactorRecord(bytes, c.fileName, "FE", slot, range));
            EXPECT_EQ(c.error, "");
            EXPECT_EQ(slot.count(), 2);
            EXPECT_EQ(slot.F2[1], 3.5f);
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
    // A damaged name is refused as any damaged record is.
    std::string damaged = named;
    damaged[damaged.find("henke")] = 'H';
    CurveSlot slot;
    PlotRange range;
    EXPECT_THROW(
        findFactorRecord({reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size()},
                         "henke.an", "FE", slot, range),
        std::exception);
}

TEST(FactorTable, RefusesWhatItCannotUse) {
    struct Case {
        const char* name;
        std::string table;
        std::string message;
    };
    const Case cases[] = {
        {"non-number in a kept f''", "#S 26 Fe\n5000 1.0 2.0\n5001 1.0 1.2x\n",
         "t.dat:3: cannot read \"1.2x\" as a number"},
        {"non-number energy", "#S 26 Fe\n5,000 1.0 2.0\n",
         "t.dat:2: cannot read \"5,000\" as a number"},
        {"missing column", "#S 26 Fe\n5000 1.0\n", "t.dat:2: expected 3 numbers"},
        {"atomic number beyond U", "#S 93 Np\n5000 1.0 2.0\n", "t.dat:1: atomic number 93"},
        {"unreadable atomic number", "#S Fe 26\n", "t.dat:1: cannot read \"Fe\" as an atomic"},
        {"points before any block", "5000 1.0 2.0\n#S 26 Fe\n", "t.dat:1: data line before"},
        {"no block at all", "#F empty\n", "t.dat: holds no #S block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream table(c.table);
        try {
            readFactorTable(table, "t.dat");
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

} // namespace
} // namespace vortela::tools
