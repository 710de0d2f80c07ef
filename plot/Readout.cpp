#include "plot/Readout.h"

#include "plot/DiagramState.h"
#include "plot/Palette.h"

#include <algorithm>
#include <cmath>

namespace vortela {

std::optional<int> nearestReadoutPoint(const CurveSlot& slot, Real energy) {
    const int count = std::min(slot.count(), MaxPoints);
    for (int i = 0; i < count; ++i) {
        if (slot.Energy[static_cast<std::size_t>(i)] >= energy) {
            if (i == 0) {
                return 0;
            }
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
    // No wavelength belongs to an energy of 0 or below; the grid keeps its last reading.
    if (!std::isfinite(energy) || energy <= 0) {
        return std::nullopt;
    }
    const int selectionCount = state.selection.SelectionCount;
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
    canvas.pen.style = toolkit::PenStyle::Solid;
    return true;
}

} // namespace vortela
