#pragma once

#include "data/CurveStore.h"
#include "data/ProgramState.h"
#include "data/Real.h"
#include "plot/ValueGrid.h"
#include "toolkit/canvas/Canvas.h"

#include <optional>

namespace vortela {

struct DiagramState;

/// The point whose values the readout shows at `energy`, as an array index: walking the
/// points in stored order to the first one at or above the energy, that point when it is the
/// first, else the lower of it and its predecessor when the energy is at least halfway down
/// to the predecessor (a tie goes to the lower point). None when the slot has no point at or
/// above the energy, or no points at all.
std::optional<int> nearestReadoutPoint(const CurveSlot& slot, Real energy);

/// The readout grid's texts for a mouse move at (x, y): the energy under the mouse (1 decimal)
/// and its wavelength in every filled row, with the f' and f'' of each slot's nearest point. A
/// slot without such a point keeps its symbol, energy and wavelength with empty f' and f''
/// cells. At an energy of 0 or below the rows keep their symbols and that energy, with the
/// wavelength, f' and f'' cells empty. None, leaving the grid as it is, while the move gets no
/// answer (see mouseMoveAnswered), during a drag, or where the energy is not a number.
std::optional<ValueGridCells> readoutCells(const ProgramState& state, const DiagramState& diagram,
                                           int width, int height, int x, int y);

/// Outside a drag, the readout's cursor: a dotted black vertical line from (x, 0) to
/// (x, height), then the pen style back to solid. The caller restores the clean picture
/// first. Draws nothing and returns false when the move gets no answer or a drag is under way.
bool drawReadoutLine(toolkit::Canvas& canvas, const DiagramState& diagram, int width, int height,
                     int x, int y);

} // namespace vortela
