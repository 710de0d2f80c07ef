#pragma once

#include "data/CurveStore.h"
#include "data/Real.h"

#include <array>
#include <string>

namespace vortela {

/// Texts of a value grid (the mouse readout and the query result): 5 columns by 3 rows,
/// row 0 the headers, row 1 slot 1, row 2 slot 2.
using ValueGridCells = std::array<std::array<std::string, 5>, 3>;

/// The values shown for one slot.
struct SlotValues {
    Real F1 = 0;
    Real F2 = 0;
};

/// Headers of the value grids: "Elem.", "E (Ev)", "Lambda (A)", "f'", "f\"".
const std::array<std::string, 5>& valueGridHeaders();

/// Fills the cells of a value grid for the energy E: both rows show E and 12398.0 / E; row 2
/// is written only when selectionCount is 2, otherwise its cells are empty. Row 1's energy has
/// firstRowEnergyDecimals decimals (1 for the readout, 2 for the query).
ValueGridCells makeValueGridCells(const CurveStore& curves, int selectionCount, Real energy,
                                  SlotValues slot1, SlotValues slot2, int firstRowEnergyDecimals);

} // namespace vortela
