/*
 * Holds the rules for the two selection slots as changes to ProgramState, with no window involved.
 * Slots fill from 1 to 2 and empty from 2 to 1, so SelectionCount is also the number of the
 * highest filled slot. The unavailable count follows the chosen data set and decides both which
 * adds are refused and which cells get the unavailable colours.
 */
#include "app/ElementSelection.h"

#include "data/DataSet.h"
#include "data/Elements.h"
#include "plot/Palette.h"

#include <algorithm>

namespace vortela {

namespace {
constexpr std::int32_t AddAction = 1;
constexpr std::int32_t RemoveAction = 2;
} // namespace

bool applyColumnRelease(ProgramState& state, ColumnButton button) {
    if (button == ColumnButton::Left) {
        state.LastGridButton = AddAction;
    } else if (button == ColumnButton::Right) {
        state.LastGridButton = RemoveAction;
    }
    Selection& selection = state.selection;
    if (state.LastGridButton == AddAction) {
        // No row of the column is current before the first press or key: nothing to add.
        const bool noElement = state.CurrentElement < 1 || state.CurrentElement > ElementCount;
        if (noElement || isUnavailable(state.CurrentElement, state.UnavailableCount)) {
            return false;
        }
        state.LastAddedElement = state.CurrentElement;
        // Capping at 2 makes a third add overwrite slot 2: a count of 0 leads to slot 1, 1 leads
        // to slot 2, and 2 gives min(3, 2) = 2 again.
        selection.SelectionCount = std::min(selection.SelectionCount + 1, 2);
        selection.element(selection.SelectionCount) = state.CurrentElement;
    } else if (selection.SelectionCount > 0) {
        // The slot is emptied before the count drops, because the count names the slot to empty.
        selection.element(selection.SelectionCount) = -1;
        --selection.SelectionCount;
    }
    return true;
}

void updateUnavailableCount(ProgramState& state) {
    if (const auto dataSet = dataSetOfItem(state.DataSetItem)) {
        state.UnavailableCount = unavailableCountFor(*dataSet);
    }
}

DataSetChange applyDataSetChange(ProgramState& state, int itemIndex) {
    state.DataSetItem = itemIndex;
    updateUnavailableCount(state);
    if (state.selection.SelectionCount == 0) {
        return DataSetChange::Nothing;
    }
    // This test needs the new data set's count, so updateUnavailableCount has to run before it.
    if (isUnavailable(state.LastAddedElement, state.UnavailableCount)) {
        state.LastAddedElement = 0;
        return DataSetChange::BlankImage;
    }
    return DataSetChange::Load;
}

void clearSelection(ProgramState& state) {
    state.selection = Selection{};
}

std::optional<CellColours> elementCellColours(const ProgramState& state, int atomicNumber) {
    std::optional<CellColours> colours;
    if (isUnavailable(atomicNumber, state.UnavailableCount)) {
        colours = CellColours{palette::UnavailableBackground, palette::UnavailableText};
    }
    // The slot colours are chosen last and so replace the unavailable ones; an element in both
    // slots takes slot 1's colour.
    if (atomicNumber == state.selection.element(1)) {
        colours = CellColours{palette::SlotColour1, palette::Black};
    } else if (atomicNumber == state.selection.element(2)) {
        colours = CellColours{palette::SlotColour2, palette::Black};
    }
    return colours;
}

} // namespace vortela
