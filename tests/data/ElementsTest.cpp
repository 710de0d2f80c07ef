/*
 * Checks the fixed tables of elements and data sets: symbols by atomic number, which elements a
 * set lacks, and the file, label and command name of each set. A set's unavailable count is the
 * key that isUnavailable takes along with the atomic number, so the counts in the last test and
 * the elements in the one before it must agree.
 */
#include "data/Elements.h"
#include "data/DataSet.h"

#include <gtest/gtest.h>

namespace vortela {
namespace {

TEST(Elements, SymbolsAndSpelling) {
    EXPECT_EQ(elementSymbol(1), "H");
    EXPECT_EQ(elementSymbol(26), "FE");
    EXPECT_EQ(elementSymbol(92), "U");
    // Numbers just outside 1 to 92 give an empty symbol instead of failing.
    EXPECT_EQ(elementSymbol(0), "");
    EXPECT_EQ(elementSymbol(93), "");
    EXPECT_EQ(spellSymbol("CL"), "Cl");
    EXPECT_EQ(spellSymbol("HE"), "He");
    EXPECT_EQ(spellSymbol("W"), "W");
    int oneLetter = 0;
    for (int z = 1; z <= ElementCount; ++z) {
        oneLetter += elementSymbol(z).size() == 1 ? 1 : 0;
    }
    // The one-letter symbols are H, B, C, N, O, F, P, S, K, V, Y, I, W and U; a mistyped or
    // shifted table entry is likely to upset this count.
    EXPECT_EQ(oneLetter, 14);
}

TEST(Elements, AvailabilityPerDataSet) {
    const auto brennanCowan = unavailableCountFor(DataSet::BrennanCowan);
    const auto sasaki = unavailableCountFor(DataSet::Sasaki);
    struct Case {
        int z;
        bool unavailableBrennanCowan;
        bool unavailableSasaki;
    };
    // The elements stand at the borders of the gaps. Sasaki's count of 11 is made up of 1 to 3 and
    // 84 to 91, that is 3 + 8; Brennan and Cowan's 2 are hydrogen and helium.
    for (const Case& c :
         {Case{1, true, true}, Case{2, true, true}, Case{3, false, true}, Case{83, false, false},
          Case{84, false, true}, Case{91, false, true}, Case{92, false, false}}) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(isUnavailable(c.z, brennanCowan), c.unavailableBrennanCowan);
        EXPECT_EQ(isUnavailable(c.z, sasaki), c.unavailableSasaki);
    }
}

TEST(DataSets, OneEntryPerSetByNumber) {
    struct Case {
        int number;
        DataSet dataSet;
        const char* file;
        const char* label;
        const char* commandName;
        std::int32_t unavailableCount;
    };
    const Case cases[] = {
        {0, DataSet::BrennanCowan, "brcow.an", " (Brenann and Cowan)", "brennan-cowan", 2},
        {1, DataSet::Sasaki, "sasaki.an", " (Sasaki)", "sasaki", 11},
        {2, DataSet::Henke, "henke.an", " (Henke)", "henke", 0},
        {3, DataSet::CromerLiberman, "crolib.an", " (Cromer-Liberman)", "cromer-liberman", 2},
        {4, DataSet::Chantler, "chantler.an", " (Chantler)", "chantler", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(dataSetOfItem(c.number), c.dataSet);
        EXPECT_EQ(factorFileName(c.dataSet), c.file);
        EXPECT_EQ(dataSetLabelOfItem(c.number), c.label);
        EXPECT_EQ(dataSetNamed(c.commandName), c.dataSet);
        EXPECT_EQ(unavailableCountFor(c.dataSet), c.unavailableCount);
    }
    // The numbers next to either end of 0 to 4 have no set, and their label is empty.
    for (const int number : {-1, 5}) {
        EXPECT_FALSE(dataSetOfItem(number).has_value());
        EXPECT_EQ(dataSetLabelOfItem(number), "");
    }
    // Command names match by exact case: "henke" is known, "Henke" is not.
    EXPECT_FALSE(dataSetNamed("Henke").has_value());
}

} // namespace
} // namespace vortela
