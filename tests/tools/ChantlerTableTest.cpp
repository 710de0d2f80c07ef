/*
 * Checks the conversion of tables with energies in keV into curves with energies in eV and f1 less
 * the atomic number, restricted to 4000 to 40000 eV. The first tests feed readChantlerTable short
 * texts through string streams and compare the points or the exact error message. The later ones
 * fetch curves from the generated data file through generatedRecord; one sets them against the
 * source tables, which sourcePoints parses separately so that a mistake in the reader cannot hide
 * on both sides, and the other queries the curve across an absorption edge.
 */
#include "tools/ChantlerTable.h"

#include "data/CurveStore.h"
#include "data/FactorFile.h"
#include "query/NearestPoint.h"
#include "tests/tools/GeneratedRecord.h"
#include "tools/DataFiles.h"
#include "tools/ElementSymbols.h"
#include "tools/InputError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vortela::tools {
namespace {

namespace fs = std::filesystem;

// A cut-down selenium table in the files' layout: header, then E(keV) f1 f2 and three columns
// the conversion does not read, with the pair of points that brackets the K edge, and an energy
// repeated far below the window as caesium's table has one.
constexpr const char* SeleniumExcerpt =
    "#  Se:    Z = 34;   Atomic weight = 78.96000 g/mol ;\n"
    "#         9 edges. Edge energies (keV):\n"
    "# K      1.26578E+01  L I    1.65390E+00\n"
    "#  Z=34, E = 0.001 - 1000 keV\n"
    "1.01000000e-03  7.40160343e+00  7.99270000e-03  4.2e+03  5.8e-11  0.0e+00\r\n"
    "1.14000000e-02  -8.99574424e+01  8.46400000e+00  2.3e+05  1.6e-04  1.5e+03\r\n"
    "1.14000000e-02  -4.19013554e+01  8.48820000e+00  2.3e+05  1.6e-04  1.8e+03\r\n"
    "3.99000000e+00  3.20000000e+01  1.00000000e+00  1.0e+00  1.0e+00  1.0e+00\r\n"
    "\r\n"
    "1.26550530e+01  2.61094227e+01  8.82540000e-01  3.7e+01  1.4e+00  2.1e+01\r\n"
    "1.26605460e+01  2.60644161e+01  3.42410000e+00  1.4e+02  1.4e+00  1.5e+02\r\n"
    "4.0e+01  3.4e+01  5.0e-01  1.0e+00  1.0e+00  1.0e+00\r\n"
    "40.001  3.4e+01  5.0e-01  1.0e+00  1.0e+00  1.0e+00\r\n";

TEST(ChantlerTable, KeepsTheWindowInElectronVoltsWithF1LessZ) {
    std::istringstream table(SeleniumExcerpt);
    const FactorRecord record = readChantlerTable(table, "34.dat", 34);
    EXPECT_EQ(record.atomicNumber, 34);
    // 3.99 and 40.001 keV fall outside and 40.0 keV exactly is kept, so the upper bound is
    // inclusive. The energy repeated at 0.0114 keV is no error because it lies outside too, and
    // the blank line and carriage returns are passed over.
    ASSERT_EQ(record.points.size(), 3u);
    // The subtraction is done in double and rounded to float once, as in 26.1094227 - 34 =
    // -7.8905773; rounding f1 before Z is taken off could break the exact comparisons below.
    const float expected[3][3] = {
        {12655.053f, static_cast<float>(26.1094227 - 34), 0.88254f},
        {12660.546f, static_cast<float>(26.0644161 - 34), 3.4241f},
        {40000.0f, 0.0f, 0.5f},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.points[i].energy, expected[i][0]);
        EXPECT_EQ(record.points[i].f1, expected[i][1]);
        EXPECT_EQ(record.points[i].f2, expected[i][2]);
    }
    EXPECT_EQ(chantlerTableName(1), "01.dat");
    EXPECT_EQ(chantlerTableName(92), "92.dat");
}

TEST(ChantlerTable, RefusesWhatItCannotUse) {
    struct Case {
        const char* name;
        const char* table;
        const char* message;
    };
    // Line numbers count from 1 and include header lines. The nearly equal energies become
    // 5000.00001 and 5000.00002 eV, while neighbouring floats there are about 0.0005 apart, so
    // both round to 5000 and the curve could not keep them in order.
    const Case cases[] = {
        {"another element's table", "#  Fe:    Z = 26;   Atomic weight\n5.0 1 1\n",
         "34.dat:1: the header states Z = 26, the table of Se (Z = 34) was expected"},
        {"two columns", "# header\n5.0 30.0\n",
         "34.dat:2: expected at least 3 numbers (energy in keV, f1, f2), found 2"},
        {"non-number f2 of a kept point", "5.0 30.0 O.5\n",
         "34.dat:1: cannot read \"O.5\" as a number"},
        {"non-number energy", "5,0 30.0 0.5\n", "34.dat:1: cannot read \"5,0\" as a number"},
        {"energy going back", "5.0 30 1\n6.0 30 1\n5.5 30 1\n",
         "34.dat:3: energy 5.5 keV does not lie above the line before's 6.0 keV"},
        {"energy repeated in the window", "5.0 30 1\n5.0 30 1\n",
         "34.dat:2: energy 5.0 keV does not lie above the line before's 5.0 keV"},
        {"energies one float apart", "5.00000001 30 1\n5.00000002 30 1\n",
         "34.dat:2: energy 5.00000002 keV cannot be told apart from the line before's in single "
         "precision"},
        {"nothing in the window", "# only far ends\n1.0 30 1\n50.0 30 1\n",
         "34.dat: holds no point from 4000.0 to 40000.0 eV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream table(c.table);
        try {
            readChantlerTable(table, "34.dat", 34);
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(ChantlerTable, RefusesMorePointsThanACurveHolds) {
    std::string text;
    // The loop runs one past the limit: k from 0 to 2000 gives 2001 points from 4.0 to 24.0 keV,
    // all in the window and ascending, so their number is the one thing wrong.
    for (int k = 0; k <= MaxPoints; ++k) {
        text += std::to_string(4.0 + k * 0.01) + " 30 1\n";
    }
    std::istringstream table(text);
    try {
        readChantlerTable(table, "34.dat", 34);
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "34.dat: 2001 points from 4000.0 to 40000.0 eV, more than the "
                                   "2000 a curve holds");
    }
}

// A row as the source file gives it, with the energy in keV and Z still included in f1; the test
// does the conversion itself.
struct SourcePoint {
    double kiloElectronVolts;
    double f1;
    double f2;
};

// The source table's points in the window, read on their own with the C library.
std::vector<SourcePoint> sourcePoints(int z) {
    const fs::path table = fs::path(VORTELA_CHANTLER_TABLES_DIR) / chantlerTableName(z);
    std::ifstream in(table);
    // An ASSERT cannot be used in a function that returns a value, so a missing table is noted
    // here and yields an empty vector, which the caller's size check then stops on.
    EXPECT_TRUE(in) << table;
    std::vector<SourcePoint> points;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string energy;
        std::string f1;
        std::string f2;
        fields >> energy >> f1 >> f2;
        // strtod gives 0 for an empty field, so a line holding just a carriage return falls below
        // 4.0 and is left out.
        const double kilo = std::strtod(energy.c_str(), nullptr);
        if (kilo >= 4.0 && kilo <= 40.0) {
            points.push_back(
                {kilo, std::strtod(f1.c_str(), nullptr), std::strtod(f2.c_str(), nullptr)});
        }
    }
    return points;
}

TEST(GeneratedChantlerFile, EqualsTheSourceTables) {
    for (const int z : {34, 26, 64, 92}) {
        SCOPED_TRACE(elementSymbol(z));
        const auto slot = generatedRecord(ChantlerFile, z);
        const std::vector<SourcePoint> source = sourcePoints(z);
        ASSERT_GT(source.size(), 200u);
        ASSERT_EQ(static_cast<std::size_t>(slot->count()), source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            SCOPED_TRACE(source[i].kiloElectronVolts);
            // Energies must match exactly, since both sides are floats rounded from the scaled
            // value; f1 and f2 are allowed the few units in the last place that EXPECT_FLOAT_EQ
            // grants.
            EXPECT_EQ(slot->Energy[i], static_cast<float>(source[i].kiloElectronVolts * 1000.0));
            EXPECT_FLOAT_EQ(static_cast<float>(slot->F1[i]), static_cast<float>(source[i].f1 - z));
            EXPECT_FLOAT_EQ(static_cast<float>(slot->F2[i]), static_cast<float>(source[i].f2));
        }
    }
}

TEST(GeneratedChantlerFile, KeepsBothSidesOfTheSeleniumKEdgeApart) {
    const auto slot = generatedRecord(ChantlerFile, 34);
    // Point numbers count from 1, array indices from 0.
    const auto at = [&](int number) { return static_cast<std::size_t>(number - 1); };
    const auto below = nearestPointNumber(*slot, 12655.053f);
    ASSERT_TRUE(below.has_value());
    ASSERT_EQ(slot->Energy[at(*below)], 12655.053f);
    ASSERT_EQ(slot->Energy[at(*below + 1)], 12660.546f) << "the two points are neighbours";
    EXPECT_LT(slot->F2[at(*below)], 1.0);
    EXPECT_GT(slot->F2[at(*below + 1)], 3.4);
    // Across the gap the query answers with one whole point, the nearer one, never a mixture.
    for (Real energy = 12655.1; energy < 12660.5; energy += 0.25) {
        SCOPED_TRACE(energy);
        const auto number = nearestPointNumber(*slot, energy);
        ASSERT_TRUE(number.has_value());
        // The two distances are equal at about 12657.8 eV: the sample 12657.6 is 2.55 from the
        // lower point and 2.95 from the upper and expects the lower, while the next one, 12657.85,
        // expects the upper. No sample falls on a tie.
        const bool nearerBelow = energy - 12655.053f < 12660.546f - energy;
        EXPECT_EQ(*number, nearerBelow ? *below : *below + 1);
    }
}

} // namespace
} // namespace vortela::tools
