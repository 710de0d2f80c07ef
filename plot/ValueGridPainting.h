#pragma once

#include "toolkit/canvas/Canvas.h"

#include <functional>
#include <string>

namespace vortela {

/// The column where a cell's text starts so that it is centred: the cell's left plus
/// (width − 2 − text width) / 2, the division truncating toward zero.
int centredTextX(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text);

/// Writes text centred in the cell at its top edge, over an opaque background of the current
/// brush, clipped to the cell. Serves the element column, the edge grid and the value grids.
void centredCellText(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text);

/// Paints a cell of a value grid (the readout and the query result) after the grid's own
/// drawing: row 1 on SlotColour1 and row 2, when two elements are selected, on SlotColour2,
/// both in black text; row 2 writes nothing when one element is selected; every cell's text
/// is then centred over its background. The caller presets the brush to the grid's own colour.
void paintValueGridCell(toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell,
                        const std::string& text, int selectionCount);

/// The label of a value grid's first column shortened to at most `width` pixels as `measure`
/// counts them: the text itself when it fits, else as much of its start as fits followed by
/// "…", the closing parenthesis of a label such as "Cu (scan: long.xdi)" kept at the end.
/// Characters of more than one byte are never split. A width too small even for the
/// ellipsis gives the ellipsis alone.
std::string shortenedToWidth(const std::string& text, int width,
                             const std::function<int(const std::string&)>& measure);

} // namespace vortela
