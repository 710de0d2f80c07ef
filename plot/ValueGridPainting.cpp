#include "plot/ValueGridPainting.h"

#include "plot/Palette.h"

namespace vortela {

int centredTextX(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text) {
    return cell.left + (cell.width() - 2 - canvas.textWidth(text)) / 2;
}

void centredCellText(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text) {
    canvas.textRect(cell, centredTextX(canvas, cell, text), cell.top, text);
}

void paintValueGridCell(toolkit::Canvas& canvas, int /*col: every column paints alike*/, int row,
                        toolkit::Rect cell, const std::string& text, int selectionCount) {
    const bool slotRow = row == 1 || (row == 2 && selectionCount == 2);
    if (slotRow) {
        canvas.brush = toolkit::Brush{palette::slotRowColour(row), true};
        canvas.fillRect(cell);
        canvas.font.colour = palette::Black;
    }
    const bool blankRow = row == 2 && selectionCount == 1;
    centredCellText(canvas, cell, blankRow ? std::string() : text);
}

} // namespace vortela
