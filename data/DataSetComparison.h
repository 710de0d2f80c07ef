#pragma once

#include "data/ProgramState.h"

namespace vortela {

/// Why a comparison across data sets did or did not start.
enum class ComparisonStart {
    Started,
    NotOneElement, // a comparison needs exactly one selected element
    SameDataSet,   // the element would be compared with itself
    NoSuchDataSet, // the number names no data set
    Unavailable,   // the other data set lacks the element
    OtherElement,  // the scan is of another element
};

/// Puts the one selected element, taken from data set `dataSetNumber`, into slot 2, so that a
/// load draws it beside slot 1 from the chosen data set. Anything but Started leaves the
/// state unchanged.
ComparisonStart startComparison(ProgramState& state, int dataSetNumber);

/// Puts the curves of a measured scan of the one selected element (scan.Symbol, any case) into
/// slot 2's place, so that a load draws them beside the table of the chosen data set. Anything
/// but Started leaves the state unchanged.
ComparisonStart startScanComparison(ProgramState& state, const CurveSlot& scan);

/// True while slot 2 is the selected element from another data set or from a scan.
bool isComparing(const ProgramState& state);

/// Ends a comparison (with a data set or a scan), leaving the selection as it is for the selection
/// rules that follow.
void endComparison(ProgramState& state);

/// Ends a comparison and drops its second slot, leaving the element selected once; for a
/// change of data set, after which the two slots would show the same curve.
void endComparisonWithOneElement(ProgramState& state);

} // namespace vortela
