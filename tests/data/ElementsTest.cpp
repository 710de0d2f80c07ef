#include "data/Elements.h"
#include "data/DataSet.h"

#include <gtest/gtest.h>

namespace vortela {
namespace {

TEST(Elements, SymbolsAndSpelling) {
    EXPECT_EQ(elementSymbol(1), "H");
    EXPECT_EQ(elementSymbol(26), "FE");
    EXPECT_EQ(elementSymbol(92), "U");
    EXPECT_EQ(elementSymbol(0), "");
    EXPECT_EQ(elementSymbol(93), "");
    EXPECT_EQ(spellSymbol("CL"), "Cl");
    EXPECT_EQ(spellSymbol("HE"), "He");
    EXPECT_EQ(spellSymbol("W"), "W");
    int oneLetter = 0;
    for (int z = 1; z <= ElementCount; ++z) {
        oneLetter += elementSymbol(z).size() == 1 ? 1 : 0;
    }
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
    for (const Case& c :
         {Case{1, true, true}, Case{2, true, true}, Case{3, false, true}, Case{83, false, false},
          Case{84, false, true}, Case{91, false, true}, Case{92, false, false}}) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(isUnavailable(c.z, brennanCowan), c.unavailableBrennanCowan);
        EXPECT_EQ(isUnavailable(c.z, sasaki), c.unavailableSasaki);
    }
}

TEST(DataSets, FilesAndLabels) {
    EXPECT_EQ(factorFileName(DataSet::BrennanCowan), "brcow.an");
    EXPECT_EQ(factorFileName(DataSet::Sasaki), "sasaki.an");
    EXPECT_EQ(dataSetLabelOfItem(0), " (Brenann and Cowan)");
    EXPECT_EQ(dataSetLabelOfItem(1), " (Sasaki)");
    EXPECT_EQ(dataSetLabelOfItem(-1), "");
    EXPECT_FALSE(dataSetOfItem(-1).has_value());
}

} // namespace
} // namespace vortela
