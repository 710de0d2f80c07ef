/*
 * Runs the main window: its handlers turn clicks, menu choices and typed values into changes of
 * ProgramState and DiagramState, then bring the controls and the diagram in line with them. A new
 * selection only blanks the image; onDraw loads the data, and a complete load leads through
 * drawDiagram to paintDiagram, which zooming reuses without loading again. DiagramShown tells
 * whether the image still matches the loaded data, so it is cleared before a load or a blanking.
 * The radio group and the menu both show DataSetItem and have to be updated together.
 */
#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/EdgeGrid.h"
#include "app/ElementSelection.h"
#include "app/MainWindowLayout.h"
#include "app/MainWindowTexts.h"
#include "app/PlannerWindow.h"
#include "app/ScanComparison.h"
#include "data/DataLocation.h"
#include "data/DataSetComparison.h"
#include "data/Elements.h"
#include "data/Loader.h"
#include "output/DifferencesWindow.h"
#include "output/ImageSave.h"
#include "output/PrintedDiagram.h"
#include "plot/MainDiagram.h"
#include "plot/Palette.h"
#include "plot/Readout.h"
#include "plot/ValueGridPainting.h"
#include "plot/Zoom.h"
#include "query/EnergyQuery.h"
#include "query/ResultsFile.h"
#include "query/ResultsLocation.h"
#include "scan/ScanError.h"
#include "toolkit/controls/MainMenu.h"
#include "toolkit/services/BusyCursor.h"
#include "toolkit/services/Clipboard.h"
#include "toolkit/services/ExternalProgram.h"
#include "toolkit/services/FileDialogs.h"
#include "toolkit/services/Messages.h"
#include "toolkit/services/Settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>

namespace vortela {

namespace fs = std::filesystem;

namespace {

/// Column 0 of a value grid as wide as its longest label ("Fe (Sasaki)" in a comparison),
/// never narrower than a symbol's column; a width the user dragged stays.
void fitFirstColumn(toolkit::StringGrid& grid) {
    if (grid.colWidthSetByUser(0)) {
        return;
    }
    // The text is centred with a pixel free on either side, and the grid's own indent.
    constexpr int room = 6;
    int width = layout::SymbolColumnWidth;
    // The header row is measured too. A longest text of 60 pixels asks for 66, which is used only
    // when it exceeds SymbolColumnWidth.
    for (int row = 0; row < grid.rowCount(); ++row) {
        width = std::max(width, grid.textWidth(grid.cell(0, row)) + room);
    }
    grid.setColWidth(0, width);
}

/// The radio group's items are the first data sets of the table.
int radioDataSetCount() {
    // A data set number below this count is also an index into the radio group. From this count
    // on, a data set can be shown only in the menu, and the group is set to -1.
    return static_cast<int>(RadioGroupItems.size());
}

} // namespace

using toolkit::MouseButton;

// The last three members build on each other: dataPlaces_ reads workingDirectory_, and dataFolder_
// reads dataPlaces_. C++ initialises members in the order the class declares them, so the
// declarations must keep this order whatever the list here says.
MainWindow::MainWindow(ProgramState& state, DiagramState& diagram, std::string workingDirectory)
    : selectionPanel(window.client()), noticeMemo(selectionPanel.widget()),
      dataSetChoice(selectionPanel.widget()), elementColumn(selectionPanel.widget()),
      deleteSelectionButton(selectionPanel.widget()), drawButton(selectionPanel.widget()),
      readoutPanel(window.client()), mousePositionLabel(readoutPanel.widget()),
      readoutGrid(readoutPanel.widget()), edgePanel(window.client()),
      edgePanelLabel(edgePanel.widget()), edgeGrid(edgePanel.widget()), queryPanel(window.client()),
      enterValueLabel(queryPanel.widget()), lambdaLabel(queryPanel.widget()),
      wavelengthBox(queryPanel.widget()), angstromLabel(queryPanel.widget()),
      orEnergyLabel(queryPanel.widget()), energyBox(queryPanel.widget()),
      electronVoltLabel(queryPanel.widget()), queryGrid(queryPanel.widget()),
      queryNotice(queryPanel.widget()), diagramImage(window.client()), helpBar(window.client()),
      displayDifferencesButton(helpBar.widget()), state_(state), diagram_(diagram),
      workingDirectory_(std::move(workingDirectory)),
      dataPlaces_(dataFolderPlaces(workingDirectory_, buildTreeDataFolder(runningProgramFolder()),
                                   installedDataFolder())),
      dataFolder_(chooseDataFolder(dataPlaces_).string()) {
    // The menu first: the window's client size counts the height of a filled menu bar.
    buildMenu();
    layOut();
    wire();
    // Start-up comes last because it fills the grids and the column, and ends in
    // updateDataSetMenu, which uses the menu entries through pointers that must be set by then.
    startUp();
}

MainWindow::~MainWindow() = default;

namespace {

// The keys of what the window keeps between runs.
constexpr const char* GeometrySetting = "MainWindow/geometry";
constexpr const char* DataSetSetting = "MainWindow/dataSet";

} // namespace

// The kept geometry is applied before the window appears, so it opens in its old place. Without a
// kept value the layout made by the constructor stands.
void MainWindow::show() {
    if (const auto geometry = toolkit::readSetting(GeometrySetting)) {
        window.restoreGeometry(*geometry);
    }
    window.show();
}

// Lays the diagram and the help bar out again for the new client size. The margins are the
// differences between the first layout's sizes, so a window 100 pixels wider than that layout gets
// a diagram 100 pixels wider.
void MainWindow::onResized() {
    const int width = window.clientWidth();
    const int height = window.clientHeight();
    // What the first layout leaves beside and below the diagram stays beside and below it.
    const int diagramWidth = width - (layout::ClientWidth - layout::DiagramImage.width);
    const int diagramHeight = height - (layout::ClientHeight - layout::DiagramImage.height);
    // A window smaller than the margins would give a zero or negative size; the diagram then keeps
    // at least one pixel each way.
    diagramImage.setBounds(layout::DiagramImage.left, layout::DiagramImage.top,
                           std::max(diagramWidth, 1), std::max(diagramHeight, 1));
    const int helpBarTop = height - (layout::ClientHeight - layout::HelpBar.top);
    // A visible help bar spans the whole client width, as drawDiagram sets it; a hidden one keeps
    // the margin of the first layout.
    const int helpBarWidth =
        helpBar.visible() ? width : width - (layout::ClientWidth - layout::HelpBar.width);
    helpBar.setBounds(layout::HelpBar.left, helpBarTop, helpBarWidth, layout::HelpBar.height);
    // A zoom drag under way is dropped, because its starting point was taken in pixels of the old
    // image size.
    diagram_.Zoom.Dragging = false;
    // The diagram is drawn anew from the state at the new size instead of being stretched. A
    // blanked image is only refreshed, so an old diagram does not come back.
    if (diagram_.DiagramShown) {
        paintDiagram();
    } else {
        diagramImage.refresh();
    }
}

// The data set is kept as its decimal item number, the form restoreDataSet reads back at the next
// start.
void MainWindow::onClosed() {
    toolkit::writeSetting(GeometrySetting, window.geometry());
    toolkit::writeSetting(DataSetSetting, std::to_string(state_.DataSetItem));
}

void MainWindow::restoreDataSet() {
    const auto kept = toolkit::readSetting(DataSetSetting);
    if (!kept) {
        return;
    }
    int number = -1;
    const auto [end, error] = std::from_chars(kept->data(), kept->data() + kept->size(), number);
    // The whole text has to be a number in range that names a data set. For \"3x\" the parse gives
    // 3 but stops before the x, so end is not the end of the text and the value is refused; an
    // empty text gives an error.
    if (error != std::errc() || end != kept->data() + kept->size() || !dataSetOfItem(number)) {
        return; // not a data set this program knows: the start is as always
    }
    state_.DataSetItem = number;
    // The radio group has to follow the restored number, since onActivated copies the group's
    // index back into DataSetItem for the data sets the group covers.
    dataSetChoice.setItemIndex(number < radioDataSetCount() ? number : -1);
    updateUnavailableCount(state_);
}

// With no working directory given, the bare name is used, which the system resolves in the
// process's current folder.
std::string MainWindow::filePath(const std::string& name) const {
    return workingDirectory_.empty() ? name : (fs::path(workingDirectory_) / name).string();
}

std::string MainWindow::dataFilePath(const std::string& name) const {
    return dataFolder_.empty() ? name : (fs::path(dataFolder_) / name).string();
}

// Lists, as full paths for the missing-file message, the folders where data files were looked for.
std::vector<std::string> MainWindow::foldersLookedIn() const {
    // A folder that holds some of the files is the only one read; else every place was tried.
    const bool chosenHoldsSome = holdsDataFiles(dataFolder_);
    std::vector<std::string> folders;
    for (const fs::path& place : dataPlaces_) {
        if (chosenHoldsSome && place != fs::path(dataFolder_)) {
            continue;
        }
        std::error_code ignored;
        // An empty place stands for the current folder. The error_code overloads are used so that
        // a folder that cannot be resolved does not throw while a warning is being put together.
        const fs::path shown = place.empty() ? fs::current_path(ignored) : place;
        folders.push_back(fs::absolute(shown, ignored).lexically_normal().string());
    }
    return folders;
}

// Start-up, in the order the window's creation runs it.
void MainWindow::startUp() {
    // The three scales start at 1, a neutral value until a diagram is drawn.
    diagram_.Mapping.XScale = 1;
    diagram_.Mapping.YScaleF1 = 1;
    diagram_.Mapping.YScaleF2 = 1;
    toolkit::clearClipboard();
    fillElementColumn();
    // The column opens with its first row current, so a click on it names that element.
    state_.CurrentElement = elementColumn.row() + 1;
    // Column 0 gets no header here, as it is the one for the element labels.
    for (int col = 1; col < 5; ++col) {
        readoutGrid.setCell(col, 0, valueGridHeaders()[static_cast<std::size_t>(col)]);
    }
    readoutGrid.setColWidth(0, layout::ReadoutFirstColumnAtStart);
    state_.selection = Selection{};
    state_.SearchSymbol.clear();
    // Only a results file this program wrote goes; any other file or folder of that name is
    // the user's.
    removeOwnResultsFile(filePath(resultsFileName()));
    // This comes before the menu update at the end of start-up, so that the check mark lands on
    // the restored data set.
    restoreDataSet();
    // The loop stops at the first missing file, so there is at most one warning: with both
    // missing, only sasaki.an is named.
    for (const char* name : {"sasaki.an", "brcow.an"}) {
        if (!fs::exists(dataFilePath(name))) {
            toolkit::showWarning(missingDataFileMessage(name, foldersLookedIn()));
            break;
        }
    }
    updateDataSetMenu();
}

void MainWindow::onActivated() {
    // The radio group speaks for its own data sets; one chosen from the menu stays.
    if (state_.DataSetItem < radioDataSetCount()) {
        // A DataSetItem of -1 is below the count as well, so a state with no data set also takes
        // the group's index.
        state_.DataSetItem = dataSetChoice.itemIndex();
    }
    updateUnavailableCount(state_);
    updateDataSetMenu();
    diagram_.Zoom.Dragging = false;
    // The unavailable elements may have changed colour.
    elementColumn.invalidate();
}

// Empties the value rows of both grids and both entry boxes. Row 0 is left alone, since it holds
// the headers.
void MainWindow::clearQueryFields() {
    for (toolkit::StringGrid* grid : {&readoutGrid, &queryGrid}) {
        for (int row = 1; row <= 2; ++row) {
            for (int col = 0; col < 5; ++col) {
                grid->setCell(col, row, "");
            }
        }
    }
    wavelengthBox.setText("");
    energyBox.setText("");
}

// Element z stands in row z - 1, so iron, 26, is in row 25; onElementPressed adds the 1 back. The
// texts are the same at each call, and the repaint is what callers need after a change of
// selection.
void MainWindow::fillElementColumn() {
    for (int z = 1; z <= ElementCount; ++z) {
        elementColumn.setCell(0, z - 1, spellSymbol(elementSymbol(z)));
    }
    elementColumn.invalidate();
}

// The loader calls this through a callback as part of a load, and returnToDataSetOf calls it to
// put the old energies back.
void MainWindow::fillEdgeGrid() {
    const EdgeGridCells cells = makeEdgeGridCells(state_);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 7; ++col) {
            edgeGrid.setCell(col, row,
                             cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
        }
    }
    edgeGrid.setColWidth(0, layout::SymbolColumnWidth);
}

// The diagram is wiped; until the next drawing the mouse overlays stay quiet, since the old
// diagram no longer matches the selection.
void MainWindow::blankImage() {
    toolkit::Canvas& canvas = diagramImage.canvas();
    canvas.brush = toolkit::Brush{palette::White, true};
    canvas.fillRect({0, 0, diagramImage.width(), diagramImage.height()});
    diagramImage.refresh();
    diagram_.DiagramShown = false;
}

void MainWindow::onElementPressed(int, int row) {
    state_.CurrentElement = row + 1;
}

// Any comparison ends before the click is applied, so applyColumnRelease works on the state
// endComparison leaves. The fields and the image are cleared even when the add is refused, and
// nothing is loaded here: the new selection is drawn by onDraw.
void MainWindow::onElementColumnMouseUp(MouseButton button) {
    endComparison(state_);
    clearQueryFields();
    blankImage();
    const ColumnButton columnButton = button == MouseButton::Left    ? ColumnButton::Left
                                      : button == MouseButton::Right ? ColumnButton::Right
                                                                     : ColumnButton::Other;
    if (applyColumnRelease(state_, columnButton)) {
        fillElementColumn();
    }
    updateDataSetMenu();
}

void MainWindow::onDataSetChanged() {
    changeDataSet(dataSetChoice.itemIndex());
}

void MainWindow::onDataSetChosen(int number) {
    // As with the radio group, choosing the data set in use changes nothing.
    if (number == state_.DataSetItem) {
        // The check marks are set again from the state, whatever the click did to the entry.
        updateDataSetMenu();
        return;
    }
    // The group is changed before the load, so that the controls agree if it succeeds; after a
    // failed load returnToDataSetOf sets the group back.
    dataSetChoice.setItemIndex(number < radioDataSetCount() ? number : -1);
    changeDataSet(number);
}

// Switches the data set as one step that either completes or is undone. The copy of the state is
// taken before anything changes, so going back also restores a comparison that ended here.
// applyDataSetChange then decides whether the image stays, is blanked or is drawn from the new
// set.
void MainWindow::changeDataSet(int number) {
    // What the window shows until the new set is drawn; a load that fails goes back to it.
    const auto before = std::make_unique<const ProgramState>(state_);
    const bool diagramShownBefore = diagram_.DiagramShown;
    endComparisonWithOneElement(state_);
    clearQueryFields();
    fillElementColumn();
    const DataSetChange change = applyDataSetChange(state_, number);
    updateDataSetMenu();
    switch (change) {
    case DataSetChange::Nothing:
        break;
    case DataSetChange::BlankImage:
        blankImage();
        break;
    case DataSetChange::Load:
        try {
            onDraw();
        } catch (...) {
            // The window is put back first and the exception then goes on to the caller, so
            // whoever reports it does so over a window that matches its state.
            returnToDataSetOf(*before, diagramShownBefore);
            throw;
        }
        // A stopped load returns from onDraw without an exception. It shows only in the loaded
        // item number, which then still differs from the chosen one.
        if (state_.loadedDataSetItem != state_.DataSetItem) {
            returnToDataSetOf(*before, diagramShownBefore);
        }
        break;
    }
}

// Puts back the whole saved state and then the controls that show it. The edge grid is refilled
// because the loader's callback may have overwritten it. The image needs no repainting after a
// stopped load, as onDraw paints only after a complete one, so restoring the flag is enough to
// bring the mouse overlays back.
void MainWindow::returnToDataSetOf(const ProgramState& before, bool diagramShown) {
    state_ = before;
    dataSetChoice.setItemIndex(state_.DataSetItem < radioDataSetCount() ? state_.DataSetItem : -1);
    fillElementColumn();
    fillEdgeGrid();
    updateDataSetMenu();
    diagram_.DiagramShown = diagramShown;
}

// Only the selection and any comparison go; the chosen data set stays, so elements can be picked
// from it straight away.
void MainWindow::onDeleteSelection() {
    clearQueryFields();
    endComparison(state_);
    clearSelection(state_);
    fillElementColumn();
    blankImage();
    updateDataSetMenu();
}

// Loads the selected elements and, only when the load is complete, draws them. After a stopped
// load DiagramShown stays false, which keeps the overlays off an image that may no longer match
// the data.
void MainWindow::onDraw() {
    if (state_.selection.SelectionCount == 0) {
        return;
    }
    diagramImage.setVisible(true);
    // Whatever the image shows stops matching the store once the load begins.
    diagram_.DiagramShown = false;
    // The loader's warning is kept and shown after the inner block, once the busy cursor has
    // ended. Each call replaces the text before it, so the last warning is the one shown.
    std::optional<std::string> warning;
    LoadOutcome outcome = LoadOutcome::Stopped;
    {
        toolkit::BusyCursor busy;
        outcome = loadSelectedElements(
            state_,
            {[&warning](const std::string& text) { warning = text; }, [this] { fillEdgeGrid(); }},
            dataFolder_);
    }
    if (warning) {
        toolkit::showWarning(*warning);
    }
    if (outcome == LoadOutcome::Complete) {
        queryPanel.setVisible(true);
        drawDiagram();
    }
}

// Prepares the window around the diagram and then paints it. Loading, zooming and unzooming end
// here, while a resize calls paintDiagram directly and so leaves the differences window and the
// help text alone.
void MainWindow::drawDiagram() {
    if (differencesWindow_ != nullptr) {
        differencesWindow_->window.hide();
    }
    toolkit::BusyCursor busy;
    displayDifferencesButton.setVisible(state_.selection.SelectionCount == 2);
    helpBar.setCaption(ZoomHelpText);
    helpBar.setColour(palette::HelpLineYellow);
    helpBar.setVisible(true);
    helpBar.setLeft(0);
    helpBar.setWidth(window.clientWidth());
    diagramImage.setLeft(0);
    paintDiagram();
}

// Draws the diagram at the image's present size. The clean copy has to be taken before any overlay
// is drawn, since the mouse handlers restore it to wipe their last rectangle or line. The
// clipboard receives the picture at each repaint, a resize included.
void MainWindow::paintDiagram() {
    drawMainDiagram(diagramImage.canvas(), diagramImage.width(), diagramImage.height(), state_,
                    diagram_);
    diagramImage.refresh();
    diagramImage.keepCleanCopy();
    diagramImage.copyToClipboard();
}

void MainWindow::onQuit() {
    window.close();
}

void MainWindow::onAbout() {
    if (aboutWindow_ != nullptr) {
        aboutWindow_->window.show();
    }
}

void MainWindow::onPlanWavelengths() {
    if (plannerWindow_ != nullptr) {
        // The planner is given the main window's data folder before it opens, so both work from
        // the same one.
        plannerWindow_->setDataFolder(dataFolder_);
        plannerWindow_->open(state_);
    }
}

// A press of any button is recorded; which button it was counts only at the release.
void MainWindow::onDiagramMouseDown(MouseButton, int x, int y) {
    pressMouse(diagram_.Zoom, x, y);
}

// Shows either the zoom rectangle or the readout for the mouse position. Both restore the clean
// copy first, as otherwise each move would leave its drawing behind on the image.
void MainWindow::onDiagramMouseMove(int x, int y) {
    const int width = diagramImage.width();
    const int height = diagramImage.height();
    if (!mouseMoveAnswered(diagram_, width, height, x, y)) {
        return;
    }
    if (diagram_.Zoom.Dragging) {
        diagramImage.restoreCleanCopy();
        drawZoomRectangle(diagramImage.canvas(), diagram_, width, height, x, y);
        diagramImage.refresh();
        return;
    }
    // When there are no cells for this position, the grid keeps its last values, and the line is
    // still moved.
    if (const auto cells = readoutCells(state_, diagram_, width, height, x, y)) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                readoutGrid.setCell(
                    col, row,
                    (*cells)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
            }
        }
        fitFirstColumn(readoutGrid);
    }
    diagramImage.restoreCleanCopy();
    drawReadoutLine(diagramImage.canvas(), diagram_, width, height, x, y);
    diagramImage.refresh();
}

void MainWindow::onDiagramMouseUp(MouseButton button, int x, int y) {
    // releaseMouse works out what the press and release together mean, and applyReleaseDecision
    // carries it out on the state. The diagram is drawn again only when the latter returns true.
    const ReleaseDecision decision =
        releaseMouse(diagram_, state_.selection.SelectionCount, button, x, y);
    if (applyReleaseDecision(decision, state_)) {
        drawDiagram();
    }
}

void MainWindow::onUnzoom() {
    if (state_.selection.SelectionCount != 0) {
        // Copying the full range back needs no load, because the loaded data are unchanged by a
        // zoom.
        state_.Plot = state_.FullRange;
        drawDiagram();
    }
}

// Each part of the outcome is optional, and a missing part leaves its control as it is: an outcome
// with only a warning touches neither the boxes nor the grid. The warning comes last, so the
// fields are already up to date while the message is open.
void MainWindow::showQueryOutcome(const QueryOutcome& outcome) {
    if (outcome.wavelengthBoxText) {
        wavelengthBox.setText(*outcome.wavelengthBoxText);
    }
    if (outcome.energyBoxText) {
        energyBox.setText(*outcome.energyBoxText);
    }
    if (outcome.Grid) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                queryGrid.setCell(
                    col, row,
                    (*outcome.Grid)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
            }
        }
        fitFirstColumn(queryGrid);
    }
    if (outcome.Warning) {
        toolkit::showWarning(*outcome.Warning);
    }
}

void MainWindow::onWavelengthEntered() {
    showQueryOutcome(readWavelengthBox(state_, wavelengthBox.text()));
}

void MainWindow::onWavelengthKeyPress(char key) {
    // The Enter key arrives as a carriage return; other keys are left to the box itself.
    if (key == '\r') {
        onWavelengthEntered();
    }
}

void MainWindow::onEnergyEntered() {
    showQueryOutcome(readEnergyBox(state_, energyBox.text()));
}

void MainWindow::onEnergyKeyPress(char key) {
    if (key == '\r') {
        onEnergyEntered();
    }
}

void MainWindow::onEditResultsFile() {
    if (state_.selection.SelectionCount == 0) {
        toolkit::beep();
        toolkit::showWarning(NoSelectedElementMessage);
        return;
    }
    // The file names each block after its element: only what is loaded may be written.
    if (selectionDiffersFromLoaded(state_)) {
        toolkit::showWarning(std::string(DrawFirstMessage));
        return;
    }
    const ResultsPlace place = writeResultsWhereWritable(
        workingDirectory_, perUserResultsFolder(), resultsFileName(), formatResultsFile(state_));
    // The user is told once per window that the results went to the per-user folder; later writes
    // there are silent.
    if (place.inUserFolder && !toldResultsMoved_) {
        toldResultsMoved_ = true;
        toolkit::showWarning(resultsMovedMessage(workingDirectory_, place.file));
    }
    // The desktop's own text editor, through the freedesktop opener, which may start and then
    // find no program for the file: either way the user is told where the results are.
    const fs::path folder = place.file.has_parent_path() ? place.file.parent_path() : ".";
    // The program gets the bare file name and runs in the file's folder. The message is built now
    // and held by the callback itself, because the callback may run after this method has returned
    // and its locals are gone.
    toolkit::startProgram("xdg-open", {resultsFileName()}, folder.string(),
                          [message = editorFailedMessage(fs::absolute(place.file).string())] {
                              toolkit::showWarning(message);
                          });
}

void MainWindow::onPrintDiagram() {
    if (state_.selection.SelectionCount == 0) {
        toolkit::beep();
        toolkit::showWarning(NoSelectedElementMessage);
        return;
    }
    // A selection alone is not enough: the plotted range has to be one that can be printed, which
    // is checked before the printer is involved.
    if (!printableWindow(state_.Plot)) {
        toolkit::showWarning(NothingToPrintWarning);
        return;
    }
    // The diagram is drawn afresh on the page's own canvas from the state, not copied from the
    // image on the screen.
    printer_.printPage([this](toolkit::Canvas& page) { drawPrintedDiagram(page, state_); });
}

void MainWindow::onPrintScreen() {
    if (state_.selection.SelectionCount == 0) {
        return;
    }
    // Printing goes on only when the printer setup returns true; otherwise nothing is printed and
    // no message appears.
    if (!printer_.setup()) {
        return;
    }
    printer_.printForm(window);
}

void MainWindow::onSaveImage() {
    if (state_.selection.SelectionCount == 0) {
        toolkit::beep();
        toolkit::showWarning(NoSelectedElementMessage);
        return;
    }
    const auto chosen = toolkit::executeSavePictureDialog(savePictureFilters());
    if (!chosen) {
        return;
    }
    // Elements can be selected before anything has been drawn, so there may be no picture to save
    // even though the selection test passed.
    if (!diagramImage.hasPicture()) {
        return;
    }
    // savePicture returns a text only when it refuses; an empty result means there is nothing to
    // tell the user.
    if (const auto refusal = savePicture(diagramImage, *chosen)) {
        toolkit::showWarning(*refusal);
    }
}

void MainWindow::onDisplayDifferences() {
    if (state_.selection.SelectionCount >= 2 && differencesWindow_ != nullptr) {
        differencesWindow_->window.show();
    }
}

void MainWindow::onCompareWith(int number) {
    // The switch names the outcomes one by one without a default, so a compiler that checks enum
    // switches can point here when a new one is added. On Started the state already describes the
    // comparison, and onDraw then loads and draws it.
    switch (startComparison(state_, number)) {
    case ComparisonStart::Started:
        clearQueryFields();
        fillElementColumn();
        updateDataSetMenu();
        onDraw();
        break;
    case ComparisonStart::Unavailable:
        // The loader's words for an element a data set lacks.
        toolkit::showWarning("erreur:" + elementSymbol(state_.selection.element(1)) + " not found" +
                             dataSetLabelOfItem(number) + "!");
        break;
    case ComparisonStart::NotOneElement:
    case ComparisonStart::SameDataSet:
    case ComparisonStart::NoSuchDataSet:
    case ComparisonStart::OtherElement:
        break; // the menu offers none of these
    }
}

// Compares the one selected element with a scan read from a file. Until startScanComparison
// succeeds the window is untouched, so leaving the dialog, a ScanError or a refused start keeps
// the present diagram.
void MainWindow::onCompareWithScan() {
    if (state_.selection.SelectionCount != 1) {
        return;
    }
    const auto path = toolkit::executeOpenFileDialog({ScanDialogTitle, ScanFileFilters});
    if (!path) {
        return;
    }
    std::optional<ScanForComparison> scan;
    try {
        scan =
            readScanForComparison(state_, *path, dataFolder_, [this](const ScanColumnOffer& offer) {
                // The reader calls this when it needs the user to choose among the scan's columns.
                return scanColumnsDialog.choose(offer);
            });
    } catch (const ScanError& error) {
        toolkit::showWarning(error.what());
        return;
    }
    // The test for a scan has to stand first, since its curve may be read only when there is one.
    if (!scan || startScanComparison(state_, scan->curve) != ComparisonStart::Started) {
        return;
    }
    clearQueryFields();
    fillElementColumn();
    updateDataSetMenu();
    onDraw();
    // The scan's warnings wait until the diagram is drawn and are joined into one message, a line
    // for each: \"a\" and \"b\" become \"a\", a line break, \"b\".
    if (!scan->warnings.empty()) {
        std::string text;
        for (const std::string& warning : scan->warnings) {
            text += (text.empty() ? "" : "\n") + warning;
        }
        toolkit::showWarning(text);
    }
}

// Brings the menu in line with the state, so it has to follow each change of data set or
// selection. The position in both lists is the data set's number, so the two must be equally long
// and in the same order. With data set 2 in use, entry 2 is checked and cannot be chosen for
// comparison.
void MainWindow::updateDataSetMenu() {
    for (std::size_t number = 0; number < dataSetEntries_.size(); ++number) {
        const bool inUse = static_cast<int>(number) == state_.DataSetItem;
        dataSetEntries_[number]->setChecked(inUse);
        compareEntries_[number]->setEnabled(!inUse);
    }
    // A comparison starts from exactly one element, so the submenu is disabled with none or two
    // selected.
    compareMenu_->entry().setEnabled(state_.selection.SelectionCount == 1);
}

} // namespace vortela
