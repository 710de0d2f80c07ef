#pragma once

#include "data/ProgramState.h"

#include <array>
#include <string>

namespace vortela {

/// Texts of the edge grid: 7 columns (symbol, K, L1, L2, L3, M1, M2) by 3 rows (headers,
/// slot 1, slot 2). Rows above the selection count are empty.
using EdgeGridCells = std::array<std::array<std::string, 7>, 3>;

/// The edge grid for the current selection: each loaded slot's symbol spelled as Fe and its
/// six edge energies with one decimal, right-aligned in 8 characters.
EdgeGridCells makeEdgeGridCells(const ProgramState& state);

} // namespace vortela
