/*
 * Checks readHenkeTable on short in-memory tables, for the points it keeps and for the exact text
 * of its errors. The last test then reads iron back from the generated factor file with
 * readFactorRecord and compares it, point by point, with the source table. That table is parsed
 * separately by packageRows, so a mistake in readHenkeTable can't hide by appearing on both sides.
 */
#include "tools/HenkeTable.h"

#include "data/CurveStore.h"
#include "data/FactorFile.h"
#include "tools/DataFiles.h"
#include "tools/InputError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vortela::tools {
namespace {

namespace fs = std::filesystem;

TEST(HenkeTable, KeepsTheWindowAndStoresF1LessZ) {
    // Both ends of the window belong to it: 4000.00 and 30000.0 stay, 3999.99 and 30000.1 go. The
    // -9999. at 10 eV does no harm because its row is outside the window.
    std::istringstream table("E(eV)\tf1\tf2\r\n"
                             "10.0000\t-9999.\t1.37852\t\r\n"
                             "3999.99\t25.0\t1.0\t\r\n"
                             "4000.00\t25.5\t3.85592\t\r\n"
                             "\r\n"
                             "7111.90\t14.7513\t0.481770\t\r\n"
                             "30000.0\t26.125\t0.25\r\n"
                             "30000.1\t26.2\t0.2\r\n");
    const FactorRecord record = readHenkeTable(table, "fe.nff", 26);
    EXPECT_EQ(record.atomicNumber, 26);
    // Stops the test on a wrong count, since the loop below indexes three points.
    ASSERT_EQ(record.points.size(), 3u);
    // 25.5 - 26 gives -0.5. The middle f1 is subtracted in double and rounded to float once, which
    // the exact comparison below relies on.
    const float expected[3][3] = {{4000.0f, -0.5f, 3.85592f},
                                  {7111.90f, static_cast<float>(14.7513 - 26), 0.481770f},
                                  {30000.0f, 0.125f, 0.25f}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.points[i].energy, expected[i][0]);
        EXPECT_EQ(record.points[i].f1, expected[i][1]);
        EXPECT_EQ(record.points[i].f2, expected[i][2]);
    }
    EXPECT_EQ(henkeTableName(26), "fe.nff");
    EXPECT_EQ(henkeTableName(92), "u.nff");
}

TEST(HenkeTable, RefusesWhatItCannotUse) {
    struct Case {
        const char* name;
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {"two columns", "E(eV) f1 f2\n5000 1.0\n",
         "t.nff:2: expected 3 numbers (energy, f1, f2), found 2"},
        {"non-number f2 of a kept point", "5000 1.0 0.5x\n",
         "t.nff:1: cannot read \"0.5x\" as a number"},
        {"no value in the window", "E f1 f2\n4000 2 1\n5000 -9999. 1\n",
         "t.nff:3: f1 has no value (-9999.)"},
        {"a second header line", "E(eV) f1 f2\nE f1 f2\n",
         "t.nff:2: cannot read \"E\" as a number"},
        {"nothing in the window", "E(eV) f1 f2\n30 1 1\n30000.5 1 1\n",
         "t.nff: holds no point from 4000.0 to 30000.0 eV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream table(c.table);
        try {
            readHenkeTable(table, "t.nff", 1);
            // Doesn't end the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

/// The package's table as text columns, in the window the factor file keeps.
std::vector<std::vector<std::string>> packageRows(const fs::path& table) {
    std::ifstream in(table);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // column header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row(3);
        // Blank or short lines fail the extraction and are skipped. The fields stay text so that
        // the caller chooses float or double for each.
        if (fields >> row[0] >> row[1] >> row[2]) {
            const double energy = std::strtod(row[0].c_str(), nullptr);
            if (energy >= 4000.0 && energy <= 30000.0) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

TEST(GeneratedHenkeFile, IronEqualsThePackageTable) {
    const fs::path file = fs::path(VORTELA_GENERATED_DATA_DIR) / HenkeFile;
    const fs::path table = fs::path(VORTELA_HENKE_TABLES_DIR) / "fe.nff";
    ASSERT_TRUE(fs::exists(file)) << file;
    ASSERT_TRUE(fs::exists(table)) << table;

    CurveSlot slot;
    PlotRange range{};
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(readFactorRecord(in, HenkeFile, "FE", slot, range));
    const auto rows = packageRows(table);
    // Without a minimum, an unreadable table and an empty record would agree at zero points and
    // the test would pass having compared nothing.
    ASSERT_GT(rows.size(), 100u);
    ASSERT_EQ(static_cast<std::size_t>(slot.count()), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][0]);
        // Exact equality holds only if the stored energy is the decimal text rounded once to
        // float.
        EXPECT_EQ(slot.Energy[i], std::strtof(rows[i][0].c_str(), nullptr));
        // f1 - 26 taken from the decimal text, so that f' keeps single precision of its own.
        const double f1 = std::strtod(rows[i][1].c_str(), nullptr);
        EXPECT_FLOAT_EQ(static_cast<float>(slot.F1[i]), static_cast<float>(f1 - 26.0));
        EXPECT_FLOAT_EQ(static_cast<float>(slot.F2[i]), std::strtof(rows[i][2].c_str(), nullptr));
    }
}

} // namespace
} // namespace vortela::tools
