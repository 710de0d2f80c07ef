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
    /// radio group's items; 2 Henke, 3 Cromer-Liberman; -1 none.
    int DataSetItem = 1;
    /// While one element is compared across data sets: the number of the data set slot 2 is
    /// loaded from (slot 1 follows DataSetItem); -1 otherwise.
    int ComparedDataSet = -1;
    std::int32_t UnavailableCount = 0;

    // The element column.
    std::int32_t CurrentElement = 0;
    std::int32_t LastAddedElement = 0;
    std::int32_t LastGridButton = 0;
};

} // namespace vortela
