/*
 * Checks the comparison of one element between two data sets, which works by placing the selected
 * element in the second selection slot as well and noting the other set in ComparedDataSet.
 * startComparison either does this or reports why not, leaving the selection as it was. The two
 * ways of ending differ in whether the second slot is kept.
 */
#include "data/DataSetComparison.h"

#include <gtest/gtest.h>

namespace vortela {
namespace {

// Builds a state by filling the selection from slot 1 upwards, since slots are counted from 1; k
// ends as the number of elements, zero for an empty list.
ProgramState withSelection(std::initializer_list<int> elements, int dataSet) {
    ProgramState state;
    int k = 0;
    for (int z : elements) {
        state.selection.element(++k) = z;
    }
    state.selection.SelectionCount = k;
    state.DataSetItem = dataSet;
    return state;
}

TEST(DataSetComparison, StartsOnlyForOneElementAndAnotherSetHoldingIt) {
    struct Case {
        const char* name;
        std::initializer_list<int> selection;
        int dataSet;
        int other;
        ComparisonStart expected;
    };
    // The set numbers run from 0 to 4, so 5 names none. The element must be present in both sets:
    // helium is missing from the set asked for, number 3, and polonium from set 1.
    const Case cases[] = {
        {"Fe Sasaki with Henke", {26}, 1, 2, ComparisonStart::Started},
        {"Fe Henke with Brennan and Cowan", {26}, 2, 0, ComparisonStart::Started},
        {"nothing selected", {}, 1, 2, ComparisonStart::NotOneElement},
        {"two elements", {26, 29}, 1, 2, ComparisonStart::NotOneElement},
        {"same data set", {26}, 3, 3, ComparisonStart::SameDataSet},
        {"Fe Sasaki with Chantler", {26}, 1, 4, ComparisonStart::Started},
        {"no such data set", {26}, 1, 5, ComparisonStart::NoSuchDataSet},
        {"helium lacks Cromer-Liberman", {2}, 2, 3, ComparisonStart::Unavailable},
        {"polonium lacks Sasaki", {84}, 2, 1, ComparisonStart::Unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState state = withSelection(c.selection, c.dataSet);
        // A copy taken before the call, so that a refused start can be shown to leave both the
        // slots and the count unchanged.
        const Selection before = state.selection;
        EXPECT_EQ(startComparison(state, c.other), c.expected);
        if (c.expected == ComparisonStart::Started) {
            EXPECT_EQ(state.selection.SelectionCount, 2);
            EXPECT_EQ(state.selection.element(2), state.selection.element(1));
            EXPECT_EQ(state.ComparedDataSet, c.other);
            EXPECT_TRUE(isComparing(state));
        } else {
            EXPECT_EQ(state.selection.SelectedElements, before.SelectedElements);
            EXPECT_EQ(state.selection.SelectionCount, before.SelectionCount);
            EXPECT_FALSE(isComparing(state));
        }
    }
}

TEST(DataSetComparison, EndingKeepsOrDropsTheSecondSlot) {
    ProgramState state = withSelection({26}, 1);
    ASSERT_EQ(startComparison(state, 2), ComparisonStart::Started);
    endComparison(state);
    EXPECT_FALSE(isComparing(state));
    EXPECT_EQ(state.selection.SelectionCount, 2) << "the selection rules decide what follows";

    // The assignment yields state itself, so the comparison starts in the fresh state and nothing
    // of the one ended above carries over.
    ASSERT_EQ(startComparison(state = withSelection({26}, 1), 3), ComparisonStart::Started);
    endComparisonWithOneElement(state);
    EXPECT_FALSE(isComparing(state));
    EXPECT_EQ(state.selection.SelectionCount, 1);
    EXPECT_EQ(state.selection.element(1), 26);
    // The freed slot goes back to -1, the value of an empty slot, and the count falls with it;
    // lowering the count alone would leave iron behind in slot 2.
    EXPECT_EQ(state.selection.element(2), -1);

    // Outside a comparison two selected elements stay, even the same one twice.
    state = withSelection({26, 26}, 1);
    endComparisonWithOneElement(state);
    EXPECT_EQ(state.selection.SelectionCount, 2);
}

} // namespace
} // namespace vortela
