/*
 * Answers a mouse move over the diagram with grid texts and a vertical cursor line. readoutCells
 * and drawReadoutLine start with the same test for drags and unanswered moves, so the two must be
 * changed together. The pixel becomes an energy through the diagram's mapping, and each slot then
 * shows a stored point near it, without interpolation.
 */
#include "plot/Readout.h"

#include "data/NumberText.h"
#include "plot/DiagramState.h"
#include "plot/Palette.h"

#include <algorithm>
#include <cmath>

namespace vortela {

std::optional<int> nearestReadoutPoint(const CurveSlot& slot, Real energy) {
    // Points beyond MaxPoints are left out even when the slot holds more.
    const int count = std::min(slot.count(), MaxPoints);
    for (int i = 0; i < count; ++i) {
        if (slot.Energy[static_cast<std::size_t>(i)] >= energy) {
            if (i == 0) {
                return 0;
            }
            // With points at 100 and 110, an energy of 105 is 5 from both and picks 100, while 106
            // picks 110. This is the nearest point only if the energies are stored in ascending
            // order.
            const Real up = slot.Energy[static_cast<std::size_t>(i)] - energy;
            const Real down = energy - slot.Energy[static_cast<std::size_t>(i - 1)];
            return up >= down ? i - 1 : i;
        }
    }
    return std::nullopt;
}

std::optional<ValueGridCells> readoutCells(const ProgramState& state, const DiagramState& diagram,
                                           int width, int height, int x, int y) {
    if (diagram.Zoom.Dragging || !mouseMoveAnswered(diagram, width, height, x, y)) {
        return std::nullopt;
    }
    const Real energy = diagram.Mapping.pixelToWorld(x, y).Energy;
    // A NaN fails every comparison, so it would slip past the test for 0 or below and reach the
    // search.
    if (!std::isfinite(energy)) {
        return std::nullopt;
    }
    const int selectionCount = state.selection.SelectionCount;
    if (energy <= 0) {
        // No wavelength and no tabulated value belong to an energy of 0 or below: the rows
        // keep their symbols and show the energy under the mouse, with the other cells empty,
        // so that no earlier reading stays beside the moving line.
        ValueGridCells cells = makeValueGridCells(state.Curves, selectionCount, 1, {}, {}, 1);
        // The grid was filled with an energy of 1 to avoid a division by 0. The number cells are
        // replaced here, which leaves the headers and symbols.
        for (int slot = 1; slot <= 2; ++slot) {
            auto& row = cells[static_cast<std::size_t>(slot)];
            if (slot == 2 && selectionCount != 2) {
                continue;
            }
            row[1] = formatFixed(energy + 0.0, 7, 1); // + 0.0: a negative zero shows as "0.0"
            row[2].clear();
            row[3].clear();
            row[4].clear();
        }
        return cells;
    }
    std::optional<int> nearest[2];
    SlotValues values[2];
    for (int slot = 1; slot <= 2; ++slot) {
        if (slot == 2 && selectionCount != 2) {
            break;
        }
        const CurveSlot& curve = state.Curves.slot(slot);
        nearest[slot - 1] = nearestReadoutPoint(curve, energy);
        if (nearest[slot - 1]) {
            const auto index = static_cast<std::size_t>(*nearest[slot - 1]);
            values[slot - 1] = {curve.F1[index], curve.F2[index]};
        }
    }
    ValueGridCells cells =
        makeValueGridCells(state.Curves, selectionCount, energy, values[0], values[1], 1);
    for (int slot = 1; slot <= 2; ++slot) {
        const bool rowFilled = slot == 1 || selectionCount == 2;
        // Without a nearest point the slot's values are still 0, and the grid would show them like
        // real readings.
        if (rowFilled && !nearest[slot - 1]) {
            cells[static_cast<std::size_t>(slot)][3].clear();
            cells[static_cast<std::size_t>(slot)][4].clear();
        }
    }
    return cells;
}

bool drawReadoutLine(toolkit::Canvas& canvas, const DiagramState& diagram, int width, int height,
                     int x, int y) {
    if (diagram.Zoom.Dragging || !mouseMoveAnswered(diagram, width, height, x, y)) {
        return false;
    }
    canvas.pen = toolkit::Pen{palette::Black, 1, toolkit::PenStyle::Dotted};
    canvas.moveTo(x, 0);
    canvas.lineTo(x, height);
    // The pen keeps its black colour and width of 1; just the style is put back.
    canvas.pen.style = toolkit::PenStyle::Solid;
    return true;
}

} // namespace vortela
