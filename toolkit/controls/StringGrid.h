#pragma once

#include "toolkit/canvas/Canvas.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/MouseButton.h"
#include "toolkit/controls/SystemColours.h"

#include <functional>
#include <string>
#include <vector>

class QImage;

namespace toolkit {

enum class GridLines { All, VerticalOnly };

/// A table of text cells drawn by the program: fixed rows and columns at the top and left,
/// a current cell the user moves with a left press or the arrow keys (Space or Enter then
/// acts on it), optional vertical
/// scrolling by whole rows, and an owner-draw event for each cell.
///
/// Cell rectangles are in the coordinates of the grid's drawing area (inside its border):
/// column c starts after the widths of the columns before it, each followed by a grid line
/// one pixel wide; rows likewise, with a line below each row only when horizontal lines are
/// drawn. The scrolled rows follow the fixed rows.
class StringGrid : public Control {
public:
    explicit StringGrid(QWidget* parent);
    ~StringGrid() override;

    void setColCount(int count);
    int colCount() const { return colCount_; }
    void setRowCount(int count);
    int rowCount() const { return rowCount_; }
    /// Changing the fixed columns or rows makes the first cell after them the current one.
    void setFixedCols(int count);
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int count);
    int fixedRows() const { return fixedRows_; }
    /// Gives every column this width.
    void setDefaultColWidth(int width);
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    /// Whether the user has dragged the column's width; the program's own setColWidth does
    /// not count.
    bool colWidthSetByUser(int col) const;
    /// Width of a text in pixels in the grid's font.
    int textWidth(const std::string& text) const;
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    void setGridLines(GridLines lines);
    /// With scrolling, a scroll bar appears when the rows do not fit; without, the rows
    /// that do not fit are cut off.
    void setVerticalScrolling(bool scrolling);
    /// With it, a scroll bar appears below the rows when the columns are wider than the grid,
    /// and the columns after the fixed ones scroll by pixels under it.
    void setHorizontalScrolling(bool scrolling);
    /// How many pixels the scrolled columns are moved to the left.
    int scrolledPixels() const { return scrollX_; }
    /// Background of the cells that are not fixed (white unless set).
    void setColour(Colour colour);
    Colour colour() const { return colour_; }
    void setFont(const Font& font);
    const Font& font() const { return font_; }
    /// With it, a left drag on the border to the right of a column in the fixed rows changes
    /// that column's width, and nothing else: no cell becomes current, no mouse-up is told.
    void setColumnsResizable(bool resizable);
    /// With it, a left press dragged over other cells shows the cells between the press and
    /// the pointer as the grid's selection while the button is down; the current cell stays
    /// the one pressed, and the selection is that cell again once the button is released.
    void setRangeSelection(bool rangeSelection);

    /// Cell text; throws std::out_of_range outside the grid.
    const std::string& cell(int col, int row) const;
    /// Sets a cell's text and repaints the cell.
    void setCell(int col, int row, const std::string& text);

    /// The current cell, never a fixed one.
    int col() const { return col_; }
    int row() const { return row_; }
    /// Moves the current cell (calling onSelectCell when it changes) and scrolls it into view.
    void setCurrentCell(int col, int row);
    /// The first scrolled row shown below the fixed rows.
    int topRow() const { return topRow_; }
    /// The selected cells: the current one, or the range dragged from it.
    Rect selection() const;

    /// Rectangle of a cell in drawing-area coordinates; empty for a row scrolled out of view
    /// above the top.
    Rect cellRect(int col, int row) const;
    /// Repaints every cell.
    void invalidate();
    /// The drawing area as it paints now, in the coordinates of cellRect.
    QImage render() const;

    /// Called after the current cell changed, with the new cell.
    std::function<void(int col, int row)> onSelectCell;
    /// Called when a mouse button pressed on the grid is released, wherever the pointer
    /// then is, with the position in drawing-area coordinates.
    std::function<void(MouseButton button, int x, int y)> onMouseUp;
    /// Called when Space or Enter is pressed on the grid: the keyboard's way to act on the
    /// current cell, as a click does with the mouse.
    std::function<void()> onChooseKey;
    /// Called for each cell painted, after the grid drew the cell's own background and
    /// text; the canvas' brush holds the cell's background colour, its font the grid's
    /// font in the cell's text colour.
    std::function<void(Canvas& canvas, int col, int row, Rect cellRect)> onDrawCell;

private:
    class View;

    int lineWidth() const { return 1; }
    int lineHeight() const { return gridLines_ == GridLines::All ? 1 : 0; }
    bool isFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
    void checkCell(int col, int row) const;
    bool cellAt(int x, int y, int& col, int& row) const;
    int fullyVisibleScrolledRows() const;
    void updateScrolling();
    /// Left edge of a column in drawing-area coordinates, scrolling included.
    int colLeft(int col) const;
    void scrollTo(int topRow);
    void scrollIntoView(int row);
    void clampCurrentCell();
    /// Back to the first cell after the fixed ones, scrolled to the top.
    void restart();
    void resizeCells();
    void paint(const QRect& area);
    void pressed(MouseButton button, int x, int y);
    void dragged(int x, int y);
    void hovered(int x, int y);
    void released(MouseButton button, int x, int y);
    /// The column whose right border lies under x in the fixed rows, or -1.
    int columnBorderAt(int x, int y) const;
    bool isSelected(int col, int row) const;
    bool keyPressed(int key);

    View* view_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    std::vector<int> colWidths_;
    int rowHeight_ = 24;
    GridLines gridLines_ = GridLines::All;
    bool scrolling_ = true;
    Colour colour_ = WindowColour;
    Font font_;
    std::vector<std::vector<std::string>> cells_; // [row][col]
    int col_ = 1;
    int row_ = 1;
    // The far corner of a dragged range; the current cell when nothing is dragged.
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    bool columnsResizable_ = false;
    bool rangeSelection_ = false;
    bool selecting_ = false;
    int resizingCol_ = -1;
    int topRow_ = 1;
    std::vector<bool> userWidths_;
    bool horizontalScrolling_ = false;
    int scrollX_ = 0;
};

} // namespace toolkit
