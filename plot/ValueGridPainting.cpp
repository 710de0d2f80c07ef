#include "plot/ValueGridPainting.h"

#include "plot/Palette.h"

namespace vortela {

int CentredTextX(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text) {
    return cell.left + (cell.width() - 2 - canvas.TextWidth(text)) / 2;
}

void CentredCellText(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text) {
    canvas.TextRect(cell, CentredTextX(canvas, cell, text), cell.top, text);
}

void PaintValueGridCell(toolkit::Canvas& canvas, int /*col: every column paints alike*/, int row,
                        toolkit::Rect cell, const std::string& text, int selectionCount) {
    const bool slotRow = row == 1 || (row == 2 && selectionCount == 2);
    if (slotRow) {
        canvas.brush = toolkit::Brush{palette::SlotRowColour(row), true};
        canvas.FillRect(cell);
        canvas.font.colour = palette::Black;
    }
    const bool blankRow = row == 2 && selectionCount == 1;
    CentredCellText(canvas, cell, blankRow ? std::string() : text);
}

} // namespace vortela
