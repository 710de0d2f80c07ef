#include "data/DataSet.h"
#include "data/Elements.h"

#include <gtest/gtest.h>

namespace vortela {
namespace {

TEST(Elements, SymbolsAndSpelling) {
    EXPECT_EQ(ElementSymbol(1), "H");
    EXPECT_EQ(ElementSymbol(26), "FE");
    EXPECT_EQ(ElementSymbol(92), "U");
    EXPECT_EQ(ElementSymbol(0), "");
    EXPECT_EQ(ElementSymbol(93), "");
    EXPECT_EQ(SpellSymbol("CL"), "Cl");
    EXPECT_EQ(SpellSymbol("HE"), "He");
    EXPECT_EQ(SpellSymbol("W"), "W");
    int oneLetter = 0;
    for (int z = 1; z <= ElementCount; ++z) {
        oneLetter += ElementSymbol(z).size() == 1 ? 1 : 0;
    }
    EXPECT_EQ(oneLetter, 14);
}

TEST(Elements, AvailabilityPerDataSet) {
    const auto brennanCowan = UnavailableCountFor(DataSet::BrennanCowan);
    const auto sasaki = UnavailableCountFor(DataSet::Sasaki);
    struct Case {
        int z;
        bool unavailableBrennanCowan;
        bool unavailableSasaki;
    };
    for (const Case& c : {Case{1, true, true}, Case{2, true, true}, Case{3, false, true},
                          Case{83, false, false}, Case{84, false, true}, Case{91, false, true},
                          Case{92, false, false}}) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(IsUnavailable(c.z, brennanCowan), c.unavailableBrennanCowan);
        EXPECT_EQ(IsUnavailable(c.z, sasaki), c.unavailableSasaki);
    }
}

TEST(DataSets, FilesAndLabels) {
    EXPECT_EQ(FactorFileName(DataSet::BrennanCowan), "brcow.an");
    EXPECT_EQ(FactorFileName(DataSet::Sasaki), "sasaki.an");
    EXPECT_EQ(DataSetLabelOfItem(0), " (Brenann and Cowan)");
    EXPECT_EQ(DataSetLabelOfItem(1), " (Sasaki)");
    EXPECT_EQ(DataSetLabelOfItem(-1), "");
    EXPECT_FALSE(DataSetOfItem(-1).has_value());
}

} // namespace
} // namespace vortela
