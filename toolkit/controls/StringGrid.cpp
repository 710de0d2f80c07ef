/*
 * Draws a grid of text cells in a scroll area's viewport and turns mouse and key input into a
 * current cell, a selected range and column widths. The nested View only forwards events; the
 * state is the grid's. The current cell (col_, row_) and the anchor (anchorCol_, anchorRow_) span
 * the selection. colLeft and cellRect turn cells into pixels, cellAt and dragged go the other way,
 * and they must agree on scrolling and line widths. After a change of geometry, updateScrolling
 * has to run so that topRow_ and scrollX_ match the scroll bars before the next paint.
 */
#include "toolkit/controls/StringGrid.h"

#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/PainterCanvas.h"
#include "toolkit/canvas/QtColour.h"
#include "toolkit/controls/QtMouseButton.h"
#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace toolkit {

namespace {

// Room between a cell's corner and the text the grid writes in it.
constexpr int TextIndent = 2;

Colour fromQColor(const QColor& colour) {
    return Colour{static_cast<std::uint8_t>(colour.red()),
                  static_cast<std::uint8_t>(colour.green()),
                  static_cast<std::uint8_t>(colour.blue())};
}

// Width and height are passed rather than edges, because the grid's rectangles end one past their
// last pixel while QRect's right() and bottom() are the last pixel itself.
QRect toQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

} // namespace

class StringGrid::View : public QAbstractScrollArea {
public:
    // Runs while the grid's base class is being initialised, before the grid's own members exist,
    // so it may store the reference but must not use the grid through it.
    View(StringGrid& grid, QWidget* parent) : QAbstractScrollArea(parent), grid_(grid) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        setFocusPolicy(Qt::StrongFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    // A scroll area receives the paint events of its viewport here, which is why the grid opens
    // its painter on the viewport and not on this widget.
    void paintEvent(QPaintEvent* event) override { grid_.paint(event->rect()); }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        grid_.updateScrolling();
    }

    // The vertical bar counts rows and the horizontal one pixels: with one fixed row and the bar
    // at 3, topRow_ becomes 4. The whole viewport is repainted instead of shifted, since fixed
    // rows and columns must stay in place.
    void scrollContentsBy(int, int) override {
        grid_.topRow_ = grid_.fixedRows_ + verticalScrollBar()->value();
        grid_.scrollX_ = grid_.horizontalScrolling_ ? horizontalScrollBar()->value() : 0;
        viewport()->update();
    }

    void mousePressEvent(QMouseEvent* event) override { press(event); }

    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = pixel(*event);
        // During a move event button() is empty; buttons() tells which ones are held.
        if (event->buttons() & Qt::LeftButton) {
            grid_.dragged(at.x(), at.y());
        } else {
            grid_.hovered(at.x(), at.y());
        }
    }
    // The second press of a double click is a press like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { press(event); }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (const auto button = qt::toMouseButton(event->button())) {
            const QPoint at = pixel(*event);
            grid_.released(*button, at.x(), at.y());
        }
    }

    // Keys the grid does not take go to the base class, which scrolls by a page on Page Up and
    // Page Down.
    void keyPressEvent(QKeyEvent* event) override {
        if (!grid_.keyPressed(event->key())) {
            QAbstractScrollArea::keyPressEvent(event);
        }
    }

private:
    void press(QMouseEvent* event) {
        if (const auto button = qt::toMouseButton(event->button())) {
            const QPoint at = pixel(*event);
            grid_.pressed(*button, at.x(), at.y());
        }
    }

    static QPoint pixel(const QMouseEvent& event) {
        // Rounding down keeps a position just outside the grid negative: -0.5 becomes -1, which
        // cellAt rejects, where a plain cast would give 0 and hit the first cell.
        const QPointF at = event.position();
        return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    }

    StringGrid& grid_;
};

StringGrid::StringGrid(QWidget* parent) : Control(new View(*this, parent)) {
    view_ = static_cast<View*>(widget());
    // colWidths_ and userWidths_ hold one entry per column; other methods index them without a
    // further check, so they must change size together with colCount_.
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    userWidths_.assign(static_cast<std::size_t>(colCount_), false);
    resizeCells();
    view_->setFont(makeQFont(font_, ScreenDotsPerInch, TextRendering::Smooth));
    updateScrolling();
    showWidget();
}

StringGrid::~StringGrid() {
    // The view refers back to this grid, so this is called while the grid's members still exist.
    deleteWidget();
}

// Remaining columns keep their widths and texts, and added ones get the default width and empty
// cells. The current cell may be moved to fit, without a call to onSelectCell.
void StringGrid::setColCount(int count) {
    colCount_ = std::max(count, 1);
    colWidths_.resize(static_cast<std::size_t>(colCount_), defaultColWidth_);
    userWidths_.resize(static_cast<std::size_t>(colCount_), false);
    // At least one column stays unfixed: 5 columns with 2 fixed, cut to 2, leave 1 fixed.
    // clampCurrentCell depends on this, as std::clamp needs its lower bound not to exceed the
    // upper, so it must come after this line.
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    resizeCells();
    clampCurrentCell();
    updateScrolling();
    invalidate();
}

void StringGrid::setRowCount(int count) {
    rowCount_ = std::max(count, 1);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    resizeCells();
    clampCurrentCell();
    updateScrolling();
    invalidate();
}

void StringGrid::setFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    // Moves the current cell to the first unfixed one and scrolls to the top row, without calling
    // onSelectCell.
    restart();
}

void StringGrid::setFixedRows(int count) {
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    restart();
}

// Replaces the width of every column, including those set singly or dragged by the user.
void StringGrid::setDefaultColWidth(int width) {
    defaultColWidth_ = width;
    colWidths_.assign(static_cast<std::size_t>(colCount_), width);
    updateScrolling();
    invalidate();
}

void StringGrid::setColWidth(int col, int width) {
    // There is at least one row, so row 0 is valid and only the column is really tested.
    checkCell(col, 0);
    if (colWidths_[static_cast<std::size_t>(col)] == width) {
        return;
    }
    colWidths_[static_cast<std::size_t>(col)] = width;
    updateScrolling();
    invalidate();
}

int StringGrid::colWidth(int col) const {
    checkCell(col, 0);
    return colWidths_[static_cast<std::size_t>(col)];
}

bool StringGrid::colWidthSetByUser(int col) const {
    checkCell(col, 0);
    return userWidths_[static_cast<std::size_t>(col)];
}

// Measures the text alone. Cell text starts TextIndent pixels in from the left, so a column fitted
// to this width needs extra room.
int StringGrid::textWidth(const std::string& text) const {
    return QFontMetrics(makeQFont(font_, ScreenDotsPerInch, TextRendering::Smooth))
        .horizontalAdvance(withPrimesClearOfF(qt::toQString(text)));
}

void StringGrid::setRowHeight(int height) {
    // cellAt, dragged and fullyVisibleScrolledRows divide by the row pitch, which must not become
    // zero.
    rowHeight_ = std::max(height, 1);
    updateScrolling();
    invalidate();
}

void StringGrid::setGridLines(GridLines lines) {
    gridLines_ = lines;
    updateScrolling();
    invalidate();
}

void StringGrid::setVerticalScrolling(bool scrolling) {
    scrolling_ = scrolling;
    view_->setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateScrolling();
}

void StringGrid::setHorizontalScrolling(bool scrolling) {
    horizontalScrolling_ = scrolling;
    view_->setHorizontalScrollBarPolicy(scrolling ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateScrolling();
}

void StringGrid::setColour(Colour colour) {
    colour_ = colour;
    invalidate();
}

void StringGrid::setFont(const Font& font) {
    font_ = font;
    view_->setFont(makeQFont(font_, ScreenDotsPerInch, TextRendering::Smooth));
    invalidate();
}

const std::string& StringGrid::cell(int col, int row) const {
    checkCell(col, row);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void StringGrid::setCell(int col, int row, const std::string& text) {
    checkCell(col, row);
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    // A cell scrolled above the view has an empty rectangle: its text is stored and appears when
    // it is next painted.
    const Rect rect = cellRect(col, row);
    if (rect.width() > 0 && rect.height() > 0) {
        view_->viewport()->update(toQRect(rect));
    }
}

// Throws for a cell outside the grid and ignores a fixed one. Setting the cell that is already
// current still scrolls it into view and shrinks a range to that cell, but does not call
// onSelectCell.
void StringGrid::setCurrentCell(int col, int row) {
    checkCell(col, row);
    if (isFixed(col, row)) {
        return;
    }
    scrollIntoView(row);
    if (col == col_ && row == row_) {
        if (anchorCol_ != col || anchorRow_ != row) {
            anchorCol_ = col;
            anchorRow_ = row;
            invalidate();
        }
        return;
    }
    col_ = col;
    row_ = row;
    anchorCol_ = col;
    anchorRow_ = row;
    invalidate();
    // Comes last, so the handler finds the new cell, anchor and scroll position in place.
    dispatch([this] {
        if (onSelectCell) {
            onSelectCell(col_, row_);
        }
    });
}

// Gives viewport pixels, without the grid lines. With one fixed row, topRow_ 5, rows 20 high and
// lines of 1, row 7 is drawn in place 3 and spans 63 to 83. Rows scrolled above the view give an
// empty rectangle; rows below it still get a position.
Rect StringGrid::cellRect(int col, int row) const {
    checkCell(col, row);
    int displayRow = row;
    if (row >= fixedRows_) {
        if (row < topRow_) {
            return Rect{};
        }
        displayRow = fixedRows_ + (row - topRow_);
    }
    const int left = colLeft(col);
    const int top = displayRow * (rowHeight_ + lineHeight());
    return Rect{left, top, left + colWidths_[static_cast<std::size_t>(col)], top + rowHeight_};
}

void StringGrid::invalidate() {
    view_->viewport()->update();
}

QImage StringGrid::render() const {
    // grab() runs the normal paint code into a pixmap, so the image has the cells but neither the
    // frame nor the scroll bars.
    return view_->viewport()->grab().toImage();
}

void StringGrid::checkCell(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) {
        throw std::out_of_range("grid cell " + std::to_string(col) + ", " + std::to_string(row) +
                                " lies outside " + std::to_string(colCount_) + " columns by " +
                                std::to_string(rowCount_) + " rows");
    }
}

// Finds the cell under a viewport pixel; a grid line counts to the cell on its left or above it.
// The result is false outside the cells, and then col and row must not be used.
bool StringGrid::cellAt(int x, int y, int& col, int& row) const {
    if (x < 0 || y < 0) {
        return false;
    }
    col = -1;
    // Going from the left lets a fixed column win over a scrolled one that lies beneath it.
    for (int c = 0; c < colCount_; ++c) {
        const int left = colLeft(c);
        if (x >= left && x < left + colWidths_[static_cast<std::size_t>(c)] + lineWidth()) {
            col = c;
            break;
        }
    }
    const int displayRow = y / (rowHeight_ + lineHeight());
    // With a pitch of 21, one fixed row and topRow_ 5, y 50 falls in place 2, which is row 6.
    row = displayRow < fixedRows_ ? displayRow : topRow_ + (displayRow - fixedRows_);
    return col >= 0 && row < rowCount_;
}

int StringGrid::fullyVisibleScrolledRows() const {
    const int pitch = rowHeight_ + lineHeight();
    // From the widget's own height, which is right before the viewport is laid out.
    const int areaHeight = view_->height() - 2 * view_->frameWidth();
    const int free = areaHeight - fixedRows_ * pitch;
    // The last row needs no grid line below it to count as whole.
    return std::max((free + lineHeight()) / pitch, 1);
}

void StringGrid::updateScrolling() {
    QScrollBar* bar = view_->verticalScrollBar();
    const int scrolledRows = rowCount_ - fixedRows_;
    const int visibleRows = fullyVisibleScrolledRows();
    // With 20 rows, one fixed and 4 fitting, the range is 0 to 15, so the last position shows rows
    // 16 to 19.
    bar->setRange(0, scrolling_ ? std::max(scrolledRows - visibleRows, 0) : 0);
    bar->setPageStep(visibleRows);
    bar->setSingleStep(1);
    // Read back because setRange may have pulled the value in, and because a change of fixedRows_
    // shifts topRow_ even when the bar does not move.
    topRow_ = fixedRows_ + bar->value();

    int allColumns = 0;
    for (const int width : colWidths_) {
        allColumns += width + lineWidth();
    }
    // Fixed columns count in both widths, so the difference is how far the last column sticks out:
    // 325 pixels of columns in 300 give a range of 0 to 25.
    const int areaWidth = view_->width() - 2 * view_->frameWidth();
    QScrollBar* across = view_->horizontalScrollBar();
    across->setRange(0, horizontalScrolling_ ? std::max(allColumns - areaWidth, 0) : 0);
    across->setPageStep(std::max(areaWidth, 1));
    // The added 1 keeps the step above zero for very narrow default widths.
    across->setSingleStep(defaultColWidth_ / 2 + 1);
    scrollX_ = horizontalScrolling_ ? across->value() : 0;
}

// Only unfixed columns move with scrollX_. With a fixed column 50 wide, a line of 1 and scrollX_
// 30, the next column starts at 21, partly under the fixed one.
int StringGrid::colLeft(int col) const {
    int left = 0;
    for (int c = 0; c < col; ++c) {
        left += colWidths_[static_cast<std::size_t>(c)] + lineWidth();
    }
    return col >= fixedCols_ ? left - scrollX_ : left;
}

void StringGrid::scrollTo(int topRow) {
    view_->verticalScrollBar()->setValue(topRow - fixedRows_);
    // The bar limits the value to its range, so the row that ends up on top may differ from the
    // one asked for.
    topRow_ = fixedRows_ + view_->verticalScrollBar()->value();
}

void StringGrid::scrollIntoView(int row) {
    if (!scrolling_ || row < fixedRows_) {
        return;
    }
    if (row < topRow_) {
        scrollTo(row);
    } else if (row >= topRow_ + fullyVisibleScrolledRows()) {
        // Scrolls just far enough to make the row the last whole one: with 4 visible rows, row 10
        // puts row 7 on top.
        scrollTo(row - fullyVisibleScrolledRows() + 1);
    }
}

void StringGrid::restart() {
    col_ = fixedCols_;
    row_ = fixedRows_;
    anchorCol_ = col_;
    anchorRow_ = row_;
    // The bar goes back to 0 first, as updateScrolling takes topRow_ from it.
    view_->verticalScrollBar()->setValue(0);
    updateScrolling();
    invalidate();
}

void StringGrid::clampCurrentCell() {
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    anchorCol_ = std::clamp(anchorCol_, fixedCols_, colCount_ - 1);
    anchorRow_ = std::clamp(anchorRow_, fixedRows_, rowCount_ - 1);
}

// Texts inside the new size are kept, those cut off are lost, and new cells are empty.
void StringGrid::resizeCells() {
    cells_.resize(static_cast<std::size_t>(rowCount_));
    for (std::vector<std::string>& cells : cells_) {
        cells.resize(static_cast<std::size_t>(colCount_));
    }
}

void StringGrid::paint(const QRect& area) {
    QWidget* viewport = view_->viewport();
    QPainter painter(viewport);
    painter.fillRect(area, qt::toQColor(colour_));
    PainterCanvas canvas(painter, ScreenDotsPerInch);
    canvas.setTextRendering(TextRendering::Smooth);
    const Colour highlight = fromQColor(viewport->palette().color(QPalette::Highlight));
    const Colour highlightText = fromQColor(viewport->palette().color(QPalette::HighlightedText));
    // Lines between ordinary cells would vanish on a grey grid, so they darken there.
    const Colour lineColour = colour_ == ButtonFaceColour ? ButtonShadowColour : GridLineColour;
    // Adding scrollX_ back undoes the shift in colLeft and gives the fixed place where the
    // scrolling columns begin.
    const int scrolledAreaLeft = colLeft(fixedCols_) + scrollX_;

    for (int row = 0; row < rowCount_; ++row) {
        if (row >= fixedRows_ && row < topRow_) {
            continue;
        }
        for (int col = 0; col < colCount_; ++col) {
            const Rect rect = cellRect(col, row);
            // Rows come from top to bottom, so the first one below the viewport ends the painting.
            if (rect.top >= viewport->height()) {
                return;
            }
            const QRect withLines(rect.left, rect.top, rect.width() + lineWidth(),
                                  rect.height() + lineHeight());
            if (!withLines.intersects(area)) {
                continue;
            }
            const bool fixed = isFixed(col, row);
            const bool current = isSelected(col, row);
            // Each cell sets its own clip, and onDrawCell may alter the painter too; restoring
            // keeps this from reaching the next cell.
            painter.save();
            // Columns scrolled across pass under the fixed ones.
            QRect visible = withLines;
            if (col >= fixedCols_) {
                visible.setLeft(std::max(visible.left(), scrolledAreaLeft));
            }
            if (visible.isEmpty()) {
                painter.restore();
                continue;
            }
            painter.setClipRect(visible);
            const QColor lines = qt::toQColor(fixed ? FrameColour : lineColour);
            painter.fillRect(QRect(rect.right, rect.top, lineWidth(), withLines.height()), lines);
            painter.fillRect(QRect(rect.left, rect.bottom, withLines.width(), lineHeight()), lines);
            // Replaces the wider clip used for the lines, so neither the text nor onDrawCell can
            // paint over grid lines or the fixed columns.
            painter.setClipRect(toQRect(rect).intersected(visible));
            canvas.pen = Pen{};
            canvas.brush = Brush{fixed ? ButtonFaceColour : current ? highlight : colour_, true};
            canvas.font = font_;
            canvas.font.colour = current && !fixed ? highlightText : WindowTextColour;
            canvas.textRect(rect, rect.left + TextIndent, rect.top + TextIndent,
                            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
            // Called after the background and text are drawn, so the handler paints on top of
            // them.
            if (onDrawCell) {
                dispatchDuringPaint([&] { onDrawCell(canvas, col, row, rect); });
            }
            painter.restore();
        }
    }
}

void StringGrid::pressed(MouseButton button, int x, int y) {
    if (button != MouseButton::Left) {
        return;
    }
    // Tested before the cells, so a press near a column's edge in the fixed rows starts a resize.
    // The drag then goes on until the left button is released.
    if (const int border = columnBorderAt(x, y); border >= 0) {
        resizingCol_ = border;
        return;
    }
    int col = 0;
    int row = 0;
    if (cellAt(x, y, col, row) && !isFixed(col, row)) {
        setCurrentCell(col, row);
        // The press has just put the anchor on the current cell; from here dragged moves only the
        // anchor, and the current cell stays.
        selecting_ = rangeSelection_;
    }
}

void StringGrid::dragged(int x, int y) {
    if (resizingCol_ >= 0) {
        const int left = colLeft(resizingCol_);
        // The width follows the pointer: a column starting at 51 with the pointer at 120 becomes
        // 69 wide. Dragging left of its start gives 0, not a negative width.
        colWidths_[static_cast<std::size_t>(resizingCol_)] = std::max(x - left, 0);
        userWidths_[static_cast<std::size_t>(resizingCol_)] = true;
        updateScrolling();
        invalidate();
        return;
    }
    if (!selecting_) {
        return;
    }
    // The range follows the pointer even outside the grid, to the nearest cell.
    const int pitch = rowHeight_ + lineHeight();
    const int displayRow = std::max(y, 0) / pitch;
    // Over the fixed rows the first scrolled row on screen would not do, so the range goes up to
    // the first unfixed row; below the last row it stops there.
    const int row =
        std::clamp(displayRow < fixedRows_ ? fixedRows_ : topRow_ + (displayRow - fixedRows_),
                   fixedRows_, rowCount_ - 1);
    int col = colCount_ - 1;
    // There is no test of the left edge: a pointer left of the grid stops at column 0, which the
    // clamp below turns into the first unfixed column, and one beyond the right end keeps the last
    // column.
    for (int c = 0; c < colCount_; ++c) {
        if (x < colLeft(c) + colWidths_[static_cast<std::size_t>(c)] + lineWidth()) {
            col = c;
            break;
        }
    }
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    if (col != anchorCol_ || row != anchorRow_) {
        anchorCol_ = col;
        anchorRow_ = row;
        invalidate();
    }
}

void StringGrid::hovered(int x, int y) {
    if (columnBorderAt(x, y) >= 0) {
        view_->viewport()->setCursor(Qt::SplitHCursor);
    } else {
        view_->viewport()->unsetCursor();
    }
}

void StringGrid::released(MouseButton button, int x, int y) {
    if (selecting_ && (anchorCol_ != col_ || anchorRow_ != row_)) {
        // What is selected is the cell pressed; the dragged range only showed the way.
        anchorCol_ = col_;
        anchorRow_ = row_;
        invalidate();
    }
    selecting_ = false;
    // The release that ends a resize is not passed to onMouseUp, so it cannot be taken for a click
    // on the header.
    if (resizingCol_ >= 0 && button == MouseButton::Left) {
        resizingCol_ = -1;
        return;
    }
    dispatch([&] {
        if (onMouseUp) {
            onMouseUp(button, x, y);
        }
    });
}

int StringGrid::columnBorderAt(int x, int y) const {
    // As wide as a finger needs: two pixels either side of the line.
    constexpr int Reach = 2;
    // Borders can be caught only within the fixed rows, so a grid without any offers no resizing.
    if (!columnsResizable_ || y < 0 || y >= fixedRows_ * (rowHeight_ + lineHeight())) {
        return -1;
    }
    for (int c = 0; c < colCount_; ++c) {
        const int right = colLeft(c) + colWidths_[static_cast<std::size_t>(c)];
        // An edge at 64 is caught from 62 to 66. Where narrow columns put several edges in reach,
        // the leftmost wins.
        if (std::abs(x - right) <= Reach) {
            return c;
        }
    }
    return -1;
}

// Counts in cells, with right and bottom one past the end: current cell 3, 4 and anchor 1, 6 give
// left 1, top 4, right 4, bottom 7.
Rect StringGrid::selection() const {
    return Rect{std::min(col_, anchorCol_), std::min(row_, anchorRow_),
                std::max(col_, anchorCol_) + 1, std::max(row_, anchorRow_) + 1};
}

bool StringGrid::isSelected(int col, int row) const {
    const Rect range = selection();
    return col >= range.left && col < range.right && row >= range.top && row < range.bottom;
}

void StringGrid::setColumnsResizable(bool resizable) {
    columnsResizable_ = resizable;
    // Without tracking, Qt reports moves only while a button is held, and hovered could not change
    // the pointer over a border.
    view_->viewport()->setMouseTracking(resizable);
}

void StringGrid::setRangeSelection(bool rangeSelection) {
    // Takes effect at the next press, when pressed copies it to selecting_.
    rangeSelection_ = rangeSelection;
}

bool StringGrid::keyPressed(int key) {
    int col = col_;
    int row = row_;
    switch (key) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!onChooseKey) {
            // With no handler the key counts as unused and goes on to the base class.
            return false;
        }
        dispatch([this] { onChooseKey(); });
        return true;
    default:
        return false;
    }
    // At the edge of the grid the clamp gives the current cell again, so onSelectCell is not
    // called, yet the key counts as used and does not also scroll the view.
    setCurrentCell(std::clamp(col, fixedCols_, colCount_ - 1),
                   std::clamp(row, fixedRows_, rowCount_ - 1));
    return true;
}

} // namespace toolkit
