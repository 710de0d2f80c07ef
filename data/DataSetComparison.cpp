/*
 * Starts and ends the state in which one element fills both selection slots, its second curve
 * coming from another data set or a scan. A ComparedDataSet of zero or more marks that state, and
 * both start functions finish their checks before their first write.
 */
#include "data/DataSetComparison.h"

#include "data/DataSet.h"
#include "data/Elements.h"

namespace vortela {

ComparisonStart startComparison(ProgramState& state, int dataSetNumber) {
    Selection& selection = state.selection;
    if (selection.SelectionCount != 1) {
        return ComparisonStart::NotOneElement;
    }
    const auto other = dataSetOfItem(dataSetNumber);
    if (!other) {
        return ComparisonStart::NoSuchDataSet;
    }
    if (dataSetNumber == state.DataSetItem) {
        return ComparisonStart::SameDataSet;
    }
    if (isUnavailable(selection.element(1), unavailableCountFor(*other))) {
        return ComparisonStart::Unavailable;
    }
    selection.element(2) = selection.element(1);
    selection.SelectionCount = 2;
    state.ComparedDataSet = dataSetNumber;
    return ComparisonStart::Started;
}

ComparisonStart startScanComparison(ProgramState& state, const CurveSlot& scan) {
    Selection& selection = state.selection;
    if (selection.SelectionCount != 1) {
        return ComparisonStart::NotOneElement;
    }
    // elementSymbol gives upper case, so a scan spelled "Fe" has to become "FE" to match element
    // 26.
    if (asciiUpper(scan.Symbol) != elementSymbol(selection.element(1))) {
        return ComparisonStart::OtherElement;
    }
    selection.element(2) = selection.element(1);
    selection.SelectionCount = 2;
    // This is the current set's own number, which startComparison refuses as SameDataSet;
    // isComparing becomes true only if it is not negative.
    state.ComparedDataSet = state.DataSetItem;
    state.ComparedScan = scan;
    return ComparisonStart::Started;
}

bool isComparing(const ProgramState& state) {
    return state.ComparedDataSet >= 0;
}

void endComparison(ProgramState& state) {
    state.ComparedDataSet = -1;
    // A count of zero is enough to make the scan empty; its symbol and arrays keep their old
    // contents.
    state.ComparedScan.PointCount = 0;
}

void endComparisonWithOneElement(ProgramState& state) {
    if (!isComparing(state)) {
        return;
    }
    endComparison(state);
    Selection& selection = state.selection;
    // Only a duplicate is dropped: if the slots hold two different elements by now, both stay
    // selected.
    if (selection.SelectionCount == 2 && selection.element(2) == selection.element(1)) {
        selection.element(2) = -1;
        selection.SelectionCount = 1;
    }
}

} // namespace vortela
