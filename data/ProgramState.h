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
    PlotRange Plot;       // the world window shown, zoomed or not
    PlotRange FullRange;  // the window of the last load, restored by an unzoom
    EdgeEnergies Edges;
    Selection selection;
    std::string SearchSymbol;

    /// Item index of the data-set radio group: 0 Brennan and Cowan, 1 Sasaki, -1 none.
    int DataSetItem = 1;
    std::int32_t UnavailableCount = 0;

    // The element column.
    std::int32_t CurrentElement = 0;
    std::int32_t LastAddedElement = 0;
    std::int32_t LastGridButton = 0;
};

} // namespace vortela
