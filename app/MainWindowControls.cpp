// The main window's controls: their places, texts and colours, the menu, and the wiring of
// their events to the handlers.
#include "app/ElementSelection.h"
#include "app/MainWindow.h"
#include "app/MainWindowLayout.h"
#include "app/MainWindowTexts.h"
#include "data/Elements.h"
#include "plot/Palette.h"
#include "plot/ValueGridPainting.h"
#include "toolkit/controls/AccessKeys.h"
#include "toolkit/controls/MainMenu.h"

namespace vortela {

namespace {

using toolkit::Control;

// A box of zero width stands for a control whose size is left alone, so only its corner is set:
// MousePositionLabel {144, 2, 0, 0} just moves to 144, 2, while NoticeMemo, 249 wide, gets all
// four values.
void place(Control& control, const layout::Box& box) {
    if (box.width > 0) {
        control.setBounds(box.left, box.top, box.width, box.height);
    } else {
        control.setPosition(box.left, box.top);
    }
}

/// The window's font as canvases know it: MS Sans Serif at 8 points is 11 pixels at 96 dpi.
const toolkit::Font WindowFont{"MS Sans Serif", 8, palette::Black};

// The shape shared by the readout and query grids: a header row above two rows, with no fixed
// column. Five columns of 50 need 250 pixels in a box 240 wide, so the grid may scroll sideways;
// three rows of 20 need 60 and fit the height of 65.
void valueGrid(toolkit::StringGrid& grid, const layout::Box& box) {
    place(grid, box);
    grid.setColCount(5);
    grid.setRowCount(3);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setDefaultColWidth(layout::ValueColumnWidth);
    grid.setRowHeight(layout::GridRowHeight);
    grid.setVerticalScrolling(false);
    grid.setHorizontalScrolling(true);
    grid.setFont(WindowFont);
    grid.setColumnsResizable(true);
}

void panel(toolkit::Panel& panel, const layout::Box& box, toolkit::PanelBorder border) {
    place(panel, box);
    panel.setBorder(border);
}

} // namespace

// Gives the controls their places, texts and starting look without reading state_ or diagram_. The
// grids get their shape here but no cell text. The query panel, the diagram, the help bar and its
// button start hidden, so whoever first has something to show in them must make them visible.
void MainWindow::layOut() {
    window.setCaption(MainWindowCaption);
    // The font before the size: the menu bar's height, counted in the size, follows it.
    window.setDefaultFont("MS Sans Serif", layout::FontPixels);
    window.setClientSize(layout::ClientWidth, layout::ClientHeight);
    window.setColour(palette::WindowGrey);
    window.setCentredOnFirstShow(true);
    window.setEndsProgramOnClose(true);
    window.setResizable(layout::ClientWidth, layout::ClientHeight);

    panel(selectionPanel, layout::SelectionPanel, toolkit::PanelBorder::SingleWithLoweredBevel);
    place(noticeMemo, layout::NoticeMemo);
    noticeMemo.setColour(palette::WindowGrey);
    noticeMemo.setLines(NoticeLines);
    place(dataSetChoice, layout::DataSetChoice);
    dataSetChoice.setCaption(RadioGroupCaption);
    dataSetChoice.setItems(RadioGroupItems);
    // Items count from 0, so 1 checks "Sasaki data". The list has to be set first, since the index
    // points into it.
    dataSetChoice.setItemIndex(1);
    place(elementColumn, layout::ElementColumn);
    elementColumn.setColCount(1);
    // One row per element, counted from 0, so row r stands for element r + 1; paintElementCell
    // relies on this. With rows of 13 pixels in a height of 205, fewer than 16 show at once.
    elementColumn.setRowCount(ElementCount);
    elementColumn.setFixedRows(0);
    elementColumn.setFixedCols(0);
    elementColumn.setDefaultColWidth(layout::ElementColumnWidth);
    elementColumn.setRowHeight(layout::ElementRowHeight);
    elementColumn.setColour(palette::WindowGrey);
    elementColumn.setGridLines(toolkit::GridLines::VerticalOnly);
    elementColumn.setVerticalScrolling(true);
    elementColumn.setFont(WindowFont);
    elementColumn.setRangeSelection(true);
    place(deleteSelectionButton, layout::DeleteSelectionButton);
    deleteSelectionButton.setCaption(DeleteSelectionCaption);
    place(drawButton, layout::DrawButton);
    drawButton.setCaption(DrawCaption);

    panel(readoutPanel, layout::ReadoutPanel, toolkit::PanelBorder::SingleWithLoweredBevel);
    readoutPanel.setColour(palette::WindowGrey);
    place(mousePositionLabel, layout::MousePositionLabel);
    mousePositionLabel.setText(MousePositionCaption);
    valueGrid(readoutGrid, layout::ReadoutGrid);

    // Its top, 107, lies above the readout panel's bottom at 110, so the two borders overlap by 3
    // pixels.
    panel(edgePanel, layout::EdgePanel, toolkit::PanelBorder::SingleWithLoweredBevel);
    place(edgePanelLabel, layout::EdgePanelLabel);
    edgePanelLabel.setText(EdgePanelCaption);
    place(edgeGrid, layout::EdgeGrid);
    // The columns match the seven EdgeGridHeaders: the element, then six edges. Below the fixed
    // header there is one row for each of the two selection slots.
    edgeGrid.setColCount(7);
    edgeGrid.setRowCount(3);
    edgeGrid.setFixedRows(1);
    edgeGrid.setFixedCols(1);
    edgeGrid.setDefaultColWidth(layout::EdgeColumnWidth);
    edgeGrid.setRowHeight(layout::GridRowHeight);
    edgeGrid.setVerticalScrolling(false);
    edgeGrid.setFont(WindowFont);

    panel(queryPanel, layout::QueryPanel, toolkit::PanelBorder::SingleWithLoweredBevel);
    place(enterValueLabel, layout::EnterValueLabel);
    enterValueLabel.setText(EnterValueCaption);
    place(lambdaLabel, layout::LambdaLabel);
    lambdaLabel.setText(LambdaCaption);
    // Any face with a Greek lambda will do; 10 points is the 13 pixels the caption needs.
    lambdaLabel.setFont(toolkit::Font{"MS Sans Serif", 10, palette::Black});
    place(wavelengthBox, layout::WavelengthBox);
    place(angstromLabel, layout::AngstromLabel);
    angstromLabel.setText(AngstromCaption);
    place(orEnergyLabel, layout::OrEnergyLabel);
    orEnergyLabel.setText(OrEnergyCaption);
    place(energyBox, layout::EnergyBox);
    place(electronVoltLabel, layout::ElectronVoltLabel);
    electronVoltLabel.setText(ElectronVoltCaption);
    valueGrid(queryGrid, layout::QueryGrid);
    // With the first column at 30 the grid needs 30 + 4 * 50 = 230 pixels and fits its 240; at the
    // default 50 it would need 250 and have to scroll.
    queryGrid.setColWidth(0, layout::SymbolColumnWidth);
    place(queryNotice, layout::QueryNotice);
    queryNotice.setColour(palette::WindowGrey);
    queryNotice.setLines(QueryNoticeLines);
    queryPanel.setVisible(false);

    // The image starts at 218, just below the top panels, and ends at 218 + 423 = 641, one pixel
    // into the help bar, which runs from 640 to the client height of 670.
    place(diagramImage, layout::DiagramImage);
    diagramImage.setCrossHairCursor(true);
    diagramImage.setVisible(false);

    panel(helpBar, layout::HelpBar, toolkit::PanelBorder::Single);
    place(displayDifferencesButton, layout::DisplayDifferencesButton);
    displayDifferencesButton.setCaption(DisplayDifferencesCaption);
    displayDifferencesButton.setVisible(false);
    helpBar.setVisible(false);
}

namespace {

/// The data sets as the Data set menu lists them, in the order of the table, each with an
/// access letter of its own that `taken` (the menu's other entries) does not use.
std::vector<std::string> dataSetMenuCaptions(const std::string& taken) {
    // The names go in by table order, and buildMenu picks a caption by its place in the result, so
    // nothing may be sorted or left out here.
    std::vector<std::string> names;
    for (const DataSetEntry& entry : DataSetTable) {
        names.emplace_back(entry.name);
    }
    return toolkit::captionsWithAccessKeys(names, taken);
}

} // namespace

// Fills the menu bar and keeps pointers to the data set items. The items' actions hold `this`, so
// they may not be run once the window object is gone; the class cannot be copied, which keeps them
// tied to the one object they were made for.
void MainWindow::buildMenu() {
    toolkit::Menu& results = window.menu().addMenu(ResultsMenuCaption);
    results.addItem(EditResultsCaption, [this] { onEditResultsFile(); });
    results.addSeparator();
    results.addItem(PrintDiagramCaption, [this] { onPrintDiagram(); });
    results.addItem(PrintScreenCaption, [this] { onPrintScreen(); });
    results.addSeparator();
    results.addItem(SaveImageCaption, [this] { onSaveImage(); });
    results.addSeparator();
    results.addItem(PlanWavelengthsCaption, [this] { onPlanWavelengths(); });
    // Every data set, then the same choice again for the second curve of a comparison.
    toolkit::Menu& dataSets = window.menu().addMenu(DataSetMenuCaption);
    // The letter marked in "Compare &with" is w. It is passed as taken because that entry stands
    // in the same menu as the data sets, and two entries with one letter would compete for the
    // key.
    const std::vector<std::string> setCaptions =
        dataSetMenuCaptions(std::string(1, toolkit::accessKeyOf(CompareWithCaption)));
    for (const DataSetEntry& entry : DataSetTable) {
        // The data set's number is used both as the slot in the array and as the place of its
        // caption. This holds only while DataSetTable lists the sets by number from 0: set 2 must
        // be the third entry, or it would get another set's name.
        const int number = static_cast<int>(entry.dataSet);
        // The address of the item is kept so that its check can be changed later; this relies on
        // the menu leaving the item where it was created. The number is captured by value because
        // the loop variable ends with each turn.
        dataSetEntries_[static_cast<std::size_t>(number)] =
            &dataSets.addCheckableItem(setCaptions[static_cast<std::size_t>(number)],
                                       [this, number] { onDataSetChosen(number); });
    }
    dataSets.addSeparator();
    compareMenu_ = &dataSets.addSubmenu(CompareWithCaption);
    const std::vector<std::string> compareCaptions = dataSetMenuCaptions({});
    for (const DataSetEntry& entry : DataSetTable) {
        const int number = static_cast<int>(entry.dataSet);
        // Plain items, not checkable ones: choosing here puts a curve in slot 2 and does not
        // change the current data set.
        compareEntries_[static_cast<std::size_t>(number)] =
            &compareMenu_->addItem(compareCaptions[static_cast<std::size_t>(number)],
                                   [this, number] { onCompareWith(number); });
    }
    compareMenu_->addSeparator();
    compareMenu_->addItem(CompareWithScanCaption, [this] { onCompareWithScan(); });
    window.menu().addCommand(QuitCaption, [this] { onQuit(); });
    window.menu().addCommand(AboutCaption, [this] { onAbout(); });
}

// Connects each control's events to the handler methods, which tests can also call directly. The
// cell painters go through here as well, because the colours depend on the selection in state_,
// which the grids do not know.
void MainWindow::wire() {
    window.onActivate = [this] { onActivated(); };
    window.onResize = [this] { onResized(); };
    window.onClose = [this] { onClosed(); };
    elementColumn.onSelectCell = [this](int col, int row) { onElementPressed(col, row); };
    // The pointer's position is dropped; the handler is told only which button was released.
    elementColumn.onMouseUp = [this](toolkit::MouseButton button, int, int) {
        onElementColumnMouseUp(button);
    };
    elementColumn.onChooseKey = [this] { onElementColumnChooseKey(); };
    elementColumn.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row,
                                      toolkit::Rect cell) {
        paintElementCell(canvas, col, row, cell);
    };
    dataSetChoice.onClick = [this] { onDataSetChanged(); };
    deleteSelectionButton.onClick = [this] { onDeleteSelection(); };
    drawButton.onClick = [this] { onDraw(); };
    readoutGrid.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell) {
        paintValueCell(readoutGrid, canvas, col, row, cell);
    };
    queryGrid.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell) {
        paintValueCell(queryGrid, canvas, col, row, cell);
    };
    edgeGrid.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell) {
        paintEdgeGridCell(canvas, col, row, cell);
    };
    // Typed keys and leaving the box arrive separately, so a value can be taken on a key such as
    // Enter or when the focus moves on, as with Tab.
    wavelengthBox.onKeyPress = [this](char key) { onWavelengthKeyPress(key); };
    wavelengthBox.onExit = [this] { onWavelengthEntered(); };
    energyBox.onKeyPress = [this](char key) { onEnergyKeyPress(key); };
    energyBox.onExit = [this] { onEnergyEntered(); };
    diagramImage.onMouseDown = [this](toolkit::MouseButton button, int x, int y) {
        onDiagramMouseDown(button, x, y);
    };
    diagramImage.onMouseMove = [this](int x, int y) { onDiagramMouseMove(x, y); };
    diagramImage.onMouseUp = [this](toolkit::MouseButton button, int x, int y) {
        onDiagramMouseUp(button, x, y);
    };
    displayDifferencesButton.onClick = [this] { onDisplayDifferences(); };
}

// Grid rows count from 0 and elements from 1, so row 0 asks for the colours of element 1. When
// elementCellColours gives none, the canvas keeps the brush and font it came with. The colours
// must be set before the text is drawn.
void MainWindow::paintElementCell(toolkit::Canvas& canvas, int, int row, toolkit::Rect cell) {
    if (const auto colours = elementCellColours(state_, row + 1)) {
        canvas.brush = toolkit::Brush{colours->background, true};
        canvas.font.colour = colours->text;
    }
    centredCellText(canvas, cell, elementColumn.cell(0, row));
}

// Row 1 is painted in its slot's colour whatever the selection; row 2 gets its own only when two
// elements are selected.
void MainWindow::paintEdgeGridCell(toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell) {
    const int count = state_.selection.SelectionCount;
    if (row == 1 || (row == 2 && count == 2)) {
        canvas.brush = toolkit::Brush{palette::slotRowColour(row), true};
        canvas.font.colour = palette::Black;
    }
    // With a single element, row 2 is drawn empty whatever text the grid still holds there, so a
    // second element removed earlier does not linger on screen.
    const bool blankRow = row == 2 && count == 1;
    centredCellText(canvas, cell, blankRow ? std::string() : edgeGrid.cell(col, row));
}

// Serves both value grids: the caller passes the grid whose text is wanted, and the number of
// selected elements goes along so the painting can follow the selection.
void MainWindow::paintValueCell(const toolkit::StringGrid& grid, toolkit::Canvas& canvas, int col,
                                int row, toolkit::Rect cell) {
    paintValueGridCell(canvas, col, row, cell, grid.cell(col, row),
                       state_.selection.SelectionCount);
}

} // namespace vortela
