/*
 * Runs small in-memory tables through readEdgeEnergies and readAtomicMasses and compares the text
 * that formatEdgeTable joins from the two, byte for byte. The input rows carry irregular fields,
 * so the expected lines show which ones become 0.0. A second test stops at the edge reader and
 * checks which slot each column lands in.
 */
#include "tools/EdgeTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vortela::tools {
namespace {

// Nine columns, of which the output keeps the first six, K to M2; M3 to M5 must be read past.
constexpr const char* SixShells = "#L K(1s1/2)  L1(2s1/2)  L2(2p1/2)  L3(2p3/2)  M1(3s1/3)  "
                                  "M2(3p1/2)  M3(3p3/2)  M4(3d3/2)  M5(3d5/2)  \n";

TEST(EdgeTable, WritesOneCrLfLinePerElementFromBothTables) {
    // Sn has an unreadable M4, which no output column uses. Pm has -999 for M1, and U stops after
    // five values, so M1 and M2 respectively come out as 0.0.
    std::istringstream edges(
        std::string("#F EBindEner.txt\n"
                    "#UO  8 0     543.1*   41.6*\n"
                    "#S 1 H\n"
                    "#N 1\n"
                    "#L K(1s1/2)  \n"
                    "  13.6\n"
                    "#S 8 0\n"
                    "#N 2\n"
                    "#L K(1s1/2)  L1(2s1/2)  \n"
                    "  543.1  41.6\n"
                    "#S 26 Fe\n") +
        SixShells + "  7112  844.6  719.9  706.8  91.3  52.7  52.7\n" + "#S 50 Sn\n" + SixShells +
        "  29200  4465  4156  3929  884.7  756.5  714.6  4g3.2  484.9\n" + "#S 61 Pm\n" +
        SixShells + "  45184  7428  7013  6459  -999  1471.4  1357  1052  -\n" + "#S 92 U\n" +
        SixShells + // shorter than its #L
        "  115606  21757  20948  17166  5548\n");
    // The closing block puts Z first, so its third column is the covalent radius: taking iron's
    // mass from there by position would give 1.17 instead of 55.847.
    std::istringstream masses("#S  1  H \n"
                              "#UNAME Hydrogen\n"
                              "#L AtomicRadius[A]  CovalentRadius[A]  AtomicMass  BoilingPoint[K]\n"
                              "0.79  0.32 1.00794 20.268 14.025\n"
                              "#S  8  O \n0.65  0.73 15.9994 90.188\n"
                              "#S  26  Fe \n1.72  1.17 55.847 3023.0\n"
                              "#S  50  Sn \n1.72  1.40 118.710 2876\n"
                              "#S  61  Pm \n2.62  1.63 145 3300\n"
                              "#S  92  U \n1.38  1.42 238.0289 4407\n"
                              "#S 1000 all elements\n"
                              "#L Z  AtomicRadius[A]  CovalentRadius[A]  AtomicMass\n"
                              "1  0.79  0.32 1.00794\n"
                              "26  1.72  1.17 55.847\n");
    const std::vector<int> elements = {1, 8, 26, 50, 61, 92};

    const std::string text =
        formatEdgeTable(readEdgeEnergies(edges, "EBindEner.dat"),
                        readAtomicMasses(masses, "AtomicConstants.dat"), elements, "", "");

    // Symbols are upper case and padded to two characters; numbers lose trailing zeros but keep
    // one decimal, so 118.710 gives 118.71 and 145 gives 145.0.
    EXPECT_EQ(text, "H  1 1.00794 13.6 0.0 0.0 0.0 0.0 0.0\r\n"
                    "O  8 15.9994 543.1 41.6 0.0 0.0 0.0 0.0\r\n"
                    "FE 26 55.847 7112.0 844.6 719.9 706.8 91.3 52.7\r\n"
                    "SN 50 118.71 29200.0 4465.0 4156.0 3929.0 884.7 756.5\r\n"
                    "PM 61 145.0 45184.0 7428.0 7013.0 6459.0 0.0 1471.4\r\n"
                    "U  92 238.0289 115606.0 21757.0 20948.0 17166.0 5548.0 0.0\r\n");
}

TEST(EdgeTable, FindsTheEdgesByTheirColumnNames) {
    std::istringstream edges("#S 26 Fe\n"
                             "#L L1(2s1/2)  K(1s1/2)  M2(3p1/2)  L3(2p3/2)\n"
                             "  844.6  7112  52.7  706.8\n");
    const auto values = readEdgeEnergies(edges, "e.dat");
    ASSERT_EQ(values.count(26), 1u);
    // Slots run K, L1, L2, L3, M1, M2 whatever the column order; L2 and M1 have no column here and
    // stay 0.0.
    EXPECT_EQ(values.at(26), (EdgeValues{7112.0, 844.6, 0.0, 706.8, 0.0, 52.7}));
}

} // namespace
} // namespace vortela::tools
