/*
 * Turns the selected slots' symbols and edge energies into rows of grid texts, with slot k in row
 * k below the headers.
 */
#include "app/EdgeGrid.h"

#include "app/MainWindowTexts.h"
#include "data/Elements.h"
#include "data/NumberText.h"

namespace vortela {

EdgeGridCells makeEdgeGridCells(const ProgramState& state) {
    EdgeGridCells cells;
    for (std::size_t col = 0; col < EdgeGridHeaders.size(); ++col) {
        cells[0][col] = EdgeGridHeaders[col];
    }
    for (int k = 1; k <= state.selection.SelectionCount && k <= 2; ++k) {
        auto& row = cells[static_cast<std::size_t>(k)];
        row[0] = spellSymbol(state.Curves.slot(k).Symbol);
        for (int edge = 0; edge < EdgeCount; ++edge) {
            // Column 0 holds the symbol, so edge 0 goes to column 1 and edge 5 to column 6.
            row[static_cast<std::size_t>(edge + 1)] =
                formatFixed(state.Edges.slot(k)[static_cast<std::size_t>(edge)], 8, 1);
        }
    }
    return cells;
}

} // namespace vortela
