/*
 * Checks a string grid's cell storage, geometry, painting, mouse and keyboard handling, and
 * scrolling. The fixture sets up a small grid of known sizes, so the expected rectangles and
 * pixels can be worked out by hand. Painting is checked on the image that render returns, while
 * presses and drags go to the viewport, the widget that receives the mouse in a Qt scroll area.
 * Points to press are mostly taken from cellRect, which ties hit testing to the same geometry as
 * drawing. Handlers record their calls, so unwanted ones show up as well.
 */
#include "toolkit/controls/StringGrid.h"
#include "toolkit/controls/SystemColours.h"
#include "toolkit/services/Messages.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using toolkit::Canvas;
using toolkit::Colour;
using toolkit::GridLines;
using toolkit::MouseButton;
using toolkit::Rect;
using toolkit::StringGrid;

// Drops the alpha channel so that the result can be compared directly with a toolkit colour.
Colour pixelAt(const QImage& image, int x, int y) {
    const QColor colour = image.pixelColor(x, y);
    return Colour{static_cast<std::uint8_t>(colour.red()),
                  static_cast<std::uint8_t>(colour.green()),
                  static_cast<std::uint8_t>(colour.blue())};
}

// Reads the colour from the widget's palette at run time, so the highlight checks hold under any
// platform theme.
Colour paletteColour(QWidget* widget, QPalette::ColorRole role) {
    const QColor colour = widget->palette().color(role);
    return Colour{static_cast<std::uint8_t>(colour.red()),
                  static_cast<std::uint8_t>(colour.green()),
                  static_cast<std::uint8_t>(colour.blue())};
}

// A 3 × 4 grid with one fixed row and column, columns 20, 30 and 40 wide, rows 10 high: its
// cells start at x = 0, 21, 52 and y = 0, 11, 22, 33 with all grid lines.
class GridTest : public ::testing::Test {
protected:
    GridTest() {
        window.resize(300, 200);
        grid.setBounds(0, 0, 200, 100);
        grid.setColCount(3);
        grid.setRowCount(4);
        // Column 0 keeps this default, and the next two calls give columns 1 and 2 widths of their
        // own. With lines the columns take 21 + 31 + 41 = 93 of 200 pixels and the rows 4 × 11 =
        // 44 of 100, so every cell is in view.
        grid.setDefaultColWidth(20);
        grid.setColWidth(1, 30);
        grid.setColWidth(2, 40);
        grid.setRowHeight(10);
        grid.setVerticalScrolling(false);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The cast requires that the grid's widget is a scroll area. Positions sent here are in the
    // same coordinates as cellRect.
    QWidget* area() const { return static_cast<QAbstractScrollArea*>(grid.widget())->viewport(); }

    // Right and bottom are exclusive. Cell (2, 3), from (52, 33) to (92, 43), has its centre at
    // (72, 38).
    static QPoint centre(const Rect& rect) {
        return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    toolkit::CapturedMessages messages;
    QWidget window;
    StringGrid grid{&window};
};

TEST_F(GridTest, KeepsCellTextsAndRefusesCellsOutside) {
    grid.setCell(2, 3, "Fe");
    grid.setCell(0, 0, "Elem.");
    EXPECT_EQ(grid.cell(2, 3), "Fe");
    EXPECT_EQ(grid.cell(0, 0), "Elem.");
    EXPECT_EQ(grid.cell(1, 1), "");
    // Adding a row keeps the texts already stored. Rows 0 to 4 and columns 0 to 2 are now valid,
    // so column 3 and row 5 are the first ones refused.
    grid.setRowCount(5);
    EXPECT_EQ(grid.cell(2, 3), "Fe");
    EXPECT_THROW(grid.cell(3, 0), std::out_of_range);
    EXPECT_THROW(grid.setCell(0, 5, "x"), std::out_of_range);
}

TEST_F(GridTest, OwnerDrawGetsEveryCellWithItsRectangle) {
    struct Case {
        const char* name;
        GridLines lines;
        std::map<std::pair<int, int>, Rect> expected;
    };
    // Without horizontal lines each row loses its extra pixel. Row 3 then starts at 3 × 10 = 30
    // and not at 3 × 11 = 33, while the columns stay where they were.
    const Case cases[] = {
        {"all grid lines",
         GridLines::All,
         {{{0, 0}, Rect{0, 0, 20, 10}},
          {{1, 0}, Rect{21, 0, 51, 10}},
          {{0, 1}, Rect{0, 11, 20, 21}},
          {{2, 3}, Rect{52, 33, 92, 43}}}},
        {"vertical lines only",
         GridLines::VerticalOnly,
         {{{0, 0}, Rect{0, 0, 20, 10}},
          {{1, 0}, Rect{21, 0, 51, 10}},
          {{0, 1}, Rect{0, 10, 20, 20}},
          {{2, 3}, Rect{52, 30, 92, 40}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.setGridLines(c.lines);
        std::map<std::pair<int, int>, Rect> drawn;
        grid.onDrawCell = [&](Canvas&, int col, int row, Rect rect) {
            // The emplace fails when the cell is already in the map, so a cell drawn twice is
            // reported by its column and row.
            EXPECT_TRUE(drawn.emplace(std::pair(col, row), rect).second) << col << ", " << row;
        };
        grid.render();
        // All 3 × 4 cells are handed out, the fixed ones included.
        EXPECT_EQ(drawn.size(), 12u);
        for (const auto& [cell, rect] : c.expected) {
            EXPECT_EQ(drawn[cell], rect) << cell.first << ", " << cell.second;
            EXPECT_EQ(grid.cellRect(cell.first, cell.second), rect);
        }
    }
}

TEST_F(GridTest, PaintsFixedOrdinaryAndCurrentCellsInTheirColours) {
    const Colour paleYellow{255, 255, 200};
    grid.setColour(paleYellow);
    std::map<std::pair<int, int>, toolkit::Brush> brushes;
    std::map<std::pair<int, int>, toolkit::Font> fonts;
    // This handler paints nothing. It copies the brush and font that the grid has prepared for the
    // cell, and the pixel checks below show that the grid fills the backgrounds by itself.
    grid.onDrawCell = [&](Canvas& canvas, int col, int row, Rect) {
        brushes[{col, row}] = canvas.brush;
        fonts[{col, row}] = canvas.font;
    };
    const QImage image = grid.render();

    const Colour highlight = paletteColour(area(), QPalette::Highlight);
    // The colour checks depend on which cell is current. A new grid starts on the first cell that
    // is not fixed.
    ASSERT_EQ(grid.col(), 1);
    ASSERT_EQ(grid.row(), 1);
    const auto brushAt = [&](int col, int row) { return brushes[std::pair(col, row)].colour; };
    const auto fontAt = [&](int col, int row) { return fonts[std::pair(col, row)]; };
    EXPECT_EQ(brushAt(0, 2), toolkit::ButtonFaceColour);
    EXPECT_EQ(brushAt(2, 0), toolkit::ButtonFaceColour);
    EXPECT_EQ(brushAt(2, 2), paleYellow);
    EXPECT_EQ(brushAt(1, 1), highlight);
    EXPECT_EQ(fontAt(2, 2), grid.font());
    EXPECT_EQ(fontAt(1, 1).colour, paletteColour(area(), QPalette::HighlightedText));

    EXPECT_EQ(pixelAt(image, 10, 5), toolkit::ButtonFaceColour); // fixed cell (0, 0)
    EXPECT_EQ(pixelAt(image, 20, 5), (Colour{0, 0, 0}));         // line between fixed cells
    // Cell (2, 2) covers x from 52 to 91 and y from 22 to 31, so its lines lie at x = 92 and y =
    // 32.
    EXPECT_EQ(pixelAt(image, 60, 25), paleYellow);               // cell (2, 2)
    EXPECT_EQ(pixelAt(image, 92, 25), toolkit::GridLineColour);  // its right line
    EXPECT_EQ(pixelAt(image, 60, 32), toolkit::GridLineColour);  // its bottom line
    EXPECT_EQ(pixelAt(image, 40, 15), highlight);                // current cell (1, 1)
}

TEST_F(GridTest, OwnerDrawnCellShowsWhatTheHandlerPainted) {
    const Colour slotBlue{187, 218, 255};
    grid.onDrawCell = [&](Canvas& canvas, int, int row, Rect rect) {
        if (row == 3) {
            canvas.brush.colour = slotBlue;
            canvas.fillRect(rect);
        }
    };
    const QImage image = grid.render();
    // Both points lie in row 3, which covers y from 33 to 42. The point at y = 25 is in row 2,
    // which the handler leaves alone, so it keeps the ordinary background.
    EXPECT_EQ(pixelAt(image, 60, 38), slotBlue);
    EXPECT_EQ(pixelAt(image, 10, 38), slotBlue); // fixed column too
    EXPECT_EQ(pixelAt(image, 60, 25), toolkit::WindowColour);
}

TEST_F(GridTest, LeftPressMovesTheCurrentCellAndEveryReleaseIsReported) {
    std::vector<std::pair<int, int>> selected;
    std::vector<std::tuple<MouseButton, int, int>> releases;
    grid.onSelectCell = [&](int col, int row) { selected.emplace_back(col, row); };
    grid.onMouseUp = [&](MouseButton button, int x, int y) { releases.emplace_back(button, x, y); };

    const QPoint onCell23 = centre(grid.cellRect(2, 3));
    QTest::mousePress(area(), Qt::LeftButton, {}, onCell23);
    QTest::mouseRelease(area(), Qt::LeftButton, {}, onCell23);
    // A right press selects nothing, but its release is reported with the position of the release,
    // not of the press.
    QTest::mousePress(area(), Qt::RightButton, {}, centre(grid.cellRect(1, 2)));
    QTest::mouseRelease(area(), Qt::RightButton, {}, QPoint(30, 15));
    // A left press on a fixed cell does not move the current cell. The middle release after it had
    // no press of its own and is reported all the same.
    QTest::mousePress(area(), Qt::LeftButton, {}, centre(grid.cellRect(0, 1))); // fixed
    QTest::mouseRelease(area(), Qt::MiddleButton, {}, QPoint(5, 6));

    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(releases, (std::vector<std::tuple<MouseButton, int, int>>{
                            {MouseButton::Left, onCell23.x(), onCell23.y()},
                            {MouseButton::Right, 30, 15},
                            {MouseButton::Middle, 5, 6}}));
}

// Column 1's border line is at x = 51; a drag on it in the header row resizes the column and
// does nothing else. Below the header, or on a grid that does not allow it, it is a press.
TEST_F(GridTest, ADragOnAHeaderBorderChangesOnlyThatColumnsWidth) {
    std::vector<std::pair<int, int>> selected;
    int releases = 0;
    grid.onSelectCell = [&](int col, int row) { selected.emplace_back(col, row); };
    grid.onMouseUp = [&](MouseButton, int, int) { ++releases; };
    // Sends a move half way before the final one, so the grid sees a drag in steps and not a
    // single jump.
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(area(), Qt::LeftButton, {}, from);
        QTest::mouseMove(area(), (from + to) / 2);
        QTest::mouseMove(area(), to);
        QTest::mouseRelease(area(), Qt::LeftButton, {}, to);
    };

    // With resizing off, this is an ordinary press on a fixed cell: the width stays and the
    // release is reported.
    drag(QPoint(51, 5), QPoint(70, 5));
    EXPECT_EQ(grid.colWidth(1), 30) << "not resizable unless asked";
    EXPECT_EQ(releases, 1);

    grid.setColumnsResizable(true);
    releases = 0;
    // The press is one pixel right of the border and still takes hold of it. The new width follows
    // the pointer and not the distance moved: column 1 starts at 21, so 70 - 21 = 49, whereas
    // adding the 18 pixels of the drag would give 48.
    drag(QPoint(52, 5), QPoint(70, 5));
    EXPECT_EQ(grid.colWidth(1), 49);
    EXPECT_EQ(grid.colWidth(0), 20);
    EXPECT_EQ(grid.colWidth(2), 40);
    // Column 2 moves along with the border: 21 + 49 + 1 for the line = 71.
    EXPECT_EQ(grid.cellRect(2, 1).left, 71);
    // Only a drag marks a width as the user's. Column 2 was also given a width, but through
    // setColWidth.
    EXPECT_TRUE(grid.colWidthSetByUser(1));
    EXPECT_FALSE(grid.colWidthSetByUser(2)) << "the program's own widths are not the user's";
    // The border now lies at x = 70, so the second drag has to start there. It narrows the column
    // to 40 - 21 = 19.
    drag(QPoint(70, 5), QPoint(40, 5));
    EXPECT_EQ(grid.colWidth(1), 19);
    // Neither resize may leak out as a selection or a release, and the current cell must not have
    // moved.
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.row(), 1);

    // The rectangles are asked for again because column 2 has shifted with the resizing.
    drag(centre(grid.cellRect(2, 2)), centre(grid.cellRect(2, 2)) + QPoint(0, 1));
    EXPECT_EQ(grid.colWidth(2), 40) << "below the header a press is a press";
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(releases, 1);
}

// While a left press is dragged over other rows the range shows as selected; the current cell
// stays the pressed one, and the release is told as any other.
TEST_F(GridTest, ADraggedRangeShowsAsTheSelectionWhileTheCurrentCellStays) {
    std::vector<std::pair<int, int>> selected;
    int releases = 0;
    grid.onSelectCell = [&](int col, int row) { selected.emplace_back(col, row); };
    grid.onMouseUp = [&](MouseButton, int, int) { ++releases; };
    const Colour highlight = paletteColour(area(), QPalette::Highlight);
    const QPoint pressed = centre(grid.cellRect(2, 1));
    const QPoint over = centre(grid.cellRect(2, 3));

    for (bool rangeSelection : {false, true}) {
        SCOPED_TRACE(rangeSelection ? "range selection" : "single cell");
        grid.setRangeSelection(rangeSelection);
        // Puts the current cell elsewhere, so that the press on (2, 1) is a change in both rounds.
        // The records are cleared after this call, so only what the mouse causes is counted.
        grid.setCurrentCell(1, 1);
        selected.clear();
        releases = 0;
        QTest::mousePress(area(), Qt::LeftButton, {}, pressed);
        QTest::mouseMove(area(), centre(grid.cellRect(2, 2)));
        QTest::mouseMove(area(), over);
        // Rendered while the button is still down, since the range is shown only until the
        // release.
        const QImage image = grid.render();
        // The selection is counted in cells, with right and bottom exclusive: {2, 1, 3, 4} is
        // column 2, rows 1 to 3, and {2, 1, 3, 2} is the pressed cell alone.
        const Rect expected = rangeSelection ? Rect{2, 1, 3, 4} : Rect{2, 1, 3, 2};
        EXPECT_EQ(grid.selection(), expected);
        // The first two points lie in cells (2, 2) and (2, 3), which are highlighted only in range
        // mode. The third is in column 1, outside the range in both modes.
        EXPECT_EQ(pixelAt(image, 60, 25) == highlight, rangeSelection);
        EXPECT_EQ(pixelAt(image, 60, 38) == highlight, rangeSelection);
        EXPECT_EQ(pixelAt(image, 40, 38), toolkit::WindowColour);
        QTest::mouseRelease(area(), Qt::LeftButton, {}, over);
        // Dragging over further cells reports no selection beyond the pressed one.
        EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{2, 1}}));
        EXPECT_EQ(grid.col(), 2);
        EXPECT_EQ(grid.row(), 1);
        EXPECT_EQ(releases, 1);
        // Once released, the selection is the cell pressed, as shown.
        EXPECT_EQ(grid.selection(), (Rect{2, 1, 3, 2}));
        EXPECT_EQ(pixelAt(grid.render(), 60, 38), toolkit::WindowColour);
    }
    grid.setCurrentCell(1, 2);
    EXPECT_EQ(grid.selection(), (Rect{1, 2, 2, 3})) << "a new current cell ends the range";
}

// Columns wider than the grid scroll under a scroll bar; the fixed column stays, and presses
// find the cell under the pointer wherever the columns were scrolled to.
TEST_F(GridTest, ColumnsWiderThanTheGridScrollAcross) {
    auto* view = static_cast<QAbstractScrollArea*>(grid.widget());
    grid.setColWidth(2, 120);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "not unless asked";
    grid.setHorizontalScrolling(true);
    // The columns now need 21 + 31 + 301 = 353 pixels in a grid 200 wide.
    grid.setColWidth(2, 300);
    // Lets pending layout events run before the scroll bar's visibility is checked.
    QApplication::processEvents();
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    view->horizontalScrollBar()->setValue(100);
    EXPECT_EQ(grid.scrolledPixels(), 100);
    EXPECT_EQ(grid.cellRect(0, 1).left, 0) << "the fixed column stays";
    EXPECT_EQ(grid.cellRect(2, 1).left, 52 - 100);
    std::vector<std::pair<int, int>> selected;
    grid.onSelectCell = [&](int col, int row) { selected.emplace_back(col, row); };
    // With 100 pixels scrolled away, x = 30 stands for 130, which is in column 2. Unscrolled, the
    // same point would be in column 1.
    QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{2, 1}})) << "column 1 scrolled away";
    // The columns are back to 93 pixels, so the bar goes and the offset must return to 0;
    // otherwise the cells would stay shifted with no bar to bring them back.
    grid.setColWidth(2, 40);
    QApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "everything fits again";
    EXPECT_EQ(grid.scrolledPixels(), 0);
}

// The element column: 92 rows of 13 pixels in a box 205 pixels high, 15 whole rows in view.
TEST(ScrollingGridTest, ArrowKeysMoveTheCurrentRowAndScrollItIntoView) {
    QWidget window;
    StringGrid grid(&window);
    grid.setBounds(0, 0, 65, 205);
    grid.setColCount(1);
    grid.setRowCount(92);
    grid.setFixedCols(0);
    grid.setFixedRows(0);
    grid.setDefaultColWidth(40);
    grid.setRowHeight(13);
    // Without horizontal lines a row takes exactly 13 pixels. 15 rows need 195 of the 205 pixels
    // and a 16th would need 208.
    grid.setGridLines(GridLines::VerticalOnly);
    grid.setVerticalScrolling(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<int> rows;
    grid.onSelectCell = [&](int, int row) { rows.push_back(row); };

    EXPECT_EQ(grid.row(), 0);
    for (int step = 0; step < 20; ++step) {
        QTest::keyClick(grid.widget(), Qt::Key_Down);
    }
    // There is no column to the left, so this key neither moves the current cell nor calls the
    // handler, and the count stays at 20.
    QTest::keyClick(grid.widget(), Qt::Key_Left);
    EXPECT_EQ(grid.row(), 20);
    EXPECT_EQ(rows.size(), 20u);
    // The grid scrolls only as far as needed. Row 20 becomes the last of 15 whole rows, so the top
    // row is 20 - 14 = 6.
    EXPECT_EQ(grid.topRow(), 6);
    EXPECT_EQ(grid.cellRect(0, 20), (Rect{0, 14 * 13, 40, 15 * 13}));
    // Row 5 has scrolled off above the top, and a cell out of view has an empty rectangle.
    EXPECT_EQ(grid.cellRect(0, 5), Rect{});

    for (int step = 0; step < 20; ++step) {
        QTest::keyClick(grid.widget(), Qt::Key_Up);
    }
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.topRow(), 0);

    // Space and both Enter keys choose the current cell; the row stays.
    int chosen = 0;
    grid.onChooseKey = [&] { ++chosen; };
    QTest::keyClick(grid.widget(), Qt::Key_Space);
    QTest::keyClick(grid.widget(), Qt::Key_Return);
    // The keypad modifier is sent as well, as a real keypad key carries it.
    QTest::keyClick(grid.widget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(grid.row(), 0);
}

} // namespace
