#pragma once

#include "data/ProgramState.h"
#include "toolkit/canvas/Canvas.h"

#include <optional>

namespace vortela {

/// The mouse button released on the element column.
enum class ColumnButton { Left, Right, Other };

/// Applies a mouse release on the element column to the selection: a left button adds the
/// current element to the next slot (replacing slot 2 when both are full), a right button
/// removes the highest filled slot, any other button repeats the last left or right action.
/// Returns false when an add was refused because the element is unavailable in the current
/// data set; the column is then not refilled.
bool applyColumnRelease(ProgramState& state, ColumnButton button);

/// What a change of data set asks of the window after the selection rules have run.
enum class DataSetChange {
    Nothing,    // no element selected
    BlankImage, // the last added element is unavailable in the new data set
    Load,       // load the selection again from the new data set
};

/// Switches to the data set of a radio item (-1 for none): the unavailable elements follow
/// it; a last added element the new data set lacks is forgotten.
DataSetChange applyDataSetChange(ProgramState& state, int itemIndex);

/// Empties both selection slots; everything else stays.
void clearSelection(ProgramState& state);

/// Sets the unavailable count from the chosen data set; another index leaves it unchanged.
void updateUnavailableCount(ProgramState& state);

/// Colours of a cell of the element column: none means the grid's own colours.
struct CellColours {
    toolkit::Colour background;
    toolkit::Colour text;
};
std::optional<CellColours> elementCellColours(const ProgramState& state, int atomicNumber);

} // namespace vortela
