#pragma once

#include "data/ProgramState.h"

#include <functional>
#include <string>

namespace vortela {

/// How a load ended.
enum class LoadOutcome {
    NothingSelected, // no element selected: nothing happened
    Stopped,         // a warning was given; nothing is to be drawn
    Complete,        // every slot loaded: the caller shows the results and draws
};

/// What the load needs from the windows around it.
struct LoadCallbacks {
    std::function<void(const std::string&)> warn;
    /// Called after the edges of each slot have been read, to rewrite the edge grid.
    std::function<void()> edgesRead;
};

/// The number of the data set slot k (1 or 2) is loaded from: the chosen one, or for slot 2 the
/// compared one while a comparison runs.
int slotDataSet(const ProgramState& state, int k);

/// Loads the curves and edges of the selected elements, slot by slot, from the factor file of
/// each slot's data set (slotDataSet) and the edge table, both found in `directory` by their bare
/// names. Resets both slots' counts and extremes and the plot range first; copies the plot range
/// into the full range after each slot; spells the symbols (Fe) once every slot has loaded, and
/// records the selection and data set loaded (ProgramState::loadedSelection).
///
/// Warns "No file!" when no data set is chosen, and "erreur:FE not found (Sasaki)!" when the
/// factor file has no record for an element. File-system errors and malformed files throw
/// (std::system_error, FileFormatError) with texts that name the file.
LoadOutcome loadSelectedElements(ProgramState& state, const LoadCallbacks& callbacks,
                                 const std::string& directory = {});

} // namespace vortela
