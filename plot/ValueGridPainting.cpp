/*
 * Paints the cells of the value grids and shortens texts to a pixel width. Centring measures with
 * the canvas's current font, so the font has to be set before a cell is painted.
 */
#include "plot/ValueGridPainting.h"

#include "plot/Palette.h"

namespace vortela {

int centredTextX(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text) {
    // A text 40 wide in a cell 100 wide starts (100 - 2 - 40) / 2 = 29 pixels in.
    return cell.left + (cell.width() - 2 - canvas.textWidth(text)) / 2;
}

void centredCellText(toolkit::Canvas& canvas, const toolkit::Rect& cell, const std::string& text) {
    canvas.textRect(cell, centredTextX(canvas, cell, text), cell.top, text);
}

void paintValueGridCell(toolkit::Canvas& canvas, int /*col: every column paints alike*/, int row,
                        toolkit::Rect cell, const std::string& text, int selectionCount) {
    // Other rows keep the background and font colour already in place.
    const bool slotRow = row == 1 || (row == 2 && selectionCount == 2);
    if (slotRow) {
        canvas.brush = toolkit::Brush{palette::slotRowColour(row), true};
        canvas.fillRect(cell);
        canvas.font.colour = palette::Black;
    }
    const bool blankRow = row == 2 && selectionCount == 1;
    centredCellText(canvas, cell, blankRow ? std::string() : text);
}

std::string shortenedToWidth(const std::string& text, int width,
                             const std::function<int(const std::string&)>& measure) {
    if (measure(text) <= width) {
        return text;
    }
    // The closing parenthesis is taken off first and put back after the ellipsis, so "Iron
    // (metal)" can become "Iron (me…)", or "Iron…" once the opening one is cut too.
    const bool closed = !text.empty() && text.back() == ')' && text.find('(') != std::string::npos;
    std::string head = closed ? text.substr(0, text.size() - 1) : text;
    while (!head.empty()) {
        // Back to the start of the last character: UTF-8 continuation bytes are 10xxxxxx.
        std::size_t cut = head.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        head.erase(cut);
        // No blank just before the ellipsis.
        while (!head.empty() && head.back() == ' ') {
            head.pop_back();
        }
        // A parenthesis opened in what is left is closed again.
        const std::string tail =
            closed && head.find('(') != std::string::npos ? "\u2026)" : "\u2026";
        if (measure(head + tail) <= width) {
            return head + tail;
        }
    }
    // The bare ellipsis is returned even if it is wider than the width.
    return "\u2026";
}

} // namespace vortela
