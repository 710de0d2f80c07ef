#pragma once

#include "data/CurveStore.h"
#include "data/EdgeEnergies.h"
#include "data/PlotRange.h"
#include "data/Selection.h"

#include <cstdint>
#include <string>

namespace vortela {

/// The program-wide records shared by every window and operation. One instance is created at
/// start and passed by reference; tests build their own.
struct ProgramState {
    CurveStore Curves;
    PlotRange Plot;      // the world window shown, zoomed or not
    PlotRange FullRange; // the window of the last load, restored by an unzoom
    EdgeEnergies Edges;
    Selection selection;
    std::string SearchSymbol;

    /// Number of the chosen data set (DataSetTable): 0 Brennan and Cowan and 1 Sasaki, the
    /// radio group's items; 2 Henke, 3 Cromer-Liberman, 4 Chantler; -1 none.
    int DataSetItem = 1;
    /// While one element is compared across data sets: the number of the data set slot 2 is
    /// loaded from (slot 1 follows DataSetItem); -1 otherwise.
    int ComparedDataSet = -1;
    /// While the element is compared with a measured scan: the scan's curves, which a load puts
    /// in slot 2 in place of a data set's (DataSetLabel " (scan: se.xdi)"); no points otherwise.
    CurveSlot ComparedScan;
    std::int32_t UnavailableCount = 0;

    // The element column.
    std::int32_t CurrentElement = 0;
    std::int32_t LastAddedElement = 0;
    std::int32_t LastGridButton = 0;

    /// What the curve store holds: the selection and data-set item of the last load that
    /// completed; no element before the first one, and while a load is under way.
    Selection loadedSelection;
    int loadedDataSetItem = -1;
    int loadedComparedDataSet = -1;
};

/// Whether the selected elements are other than those the curve store holds (other elements,
/// another order, another data set), so that values shown or written now would carry the name
/// of an element they do not belong to. False with no element selected.
inline bool selectionDiffersFromLoaded(const ProgramState& state) {
    const Selection& selected = state.selection;
    if (selected.SelectionCount == 0) {
        return false;
    }
    return selected.SelectionCount != state.loadedSelection.SelectionCount ||
           selected.SelectedElements != state.loadedSelection.SelectedElements ||
           state.DataSetItem != state.loadedDataSetItem ||
           state.ComparedDataSet != state.loadedComparedDataSet;
}

} // namespace vortela
