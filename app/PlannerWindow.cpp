/*
 * Plans the wavelengths for an anomalous scattering experiment on a selected element and shows
 * them as a grid with notes, which can be copied or saved. open() takes the elements and the data
 * set from the program's state; after that readTables, fillEdgeChoice and update run in this
 * order, since each uses what the one before left in tables_ and edgeItems_. A measured scan can
 * feed the plan too: scanPath_ and scanColumns_ remember it, so that it can be read again when the
 * data set or the fit ranges change. update() is the single place where plan_ is made, and after a
 * problem plan_ stays empty, so Copy and Save only beep.
 */
#include "app/PlannerWindow.h"

#include "app/ScanComparison.h"
#include "data/EdgeEnergies.h"
#include "data/Elements.h"
#include "data/NumberText.h"
#include "plan/PlanInput.h"
#include "plan/PlanTable.h"
#include "plot/Palette.h"
#include "query/ResultsFile.h"
#include "scan/ScanPlan.h"
#include "toolkit/services/Clipboard.h"
#include "toolkit/services/FileDialogs.h"
#include "toolkit/services/Messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace vortela {

namespace {

// Texts of the window, exactly as the user sees them.
constexpr const char* PlannerCaption = "Plan MAD/SAD wavelengths";
constexpr const char* ElementCaption = "Element";
constexpr const char* DataSetCaption = "Data set";
constexpr const char* EdgeCaption = "Edge";
constexpr const char* LowRemoteCaption = "Low remote (eV from the edge):";
constexpr const char* HighRemoteCaption = "High remote (eV from the edge):";
constexpr const char* SitesCaption = "Anomalous atoms (N_A):";
constexpr const char* SizeCaption = "Size of the molecule";
// The order must follow the numbers of MoleculeSizeUnit, because layOut and update convert between
// an item's index and the unit by a plain cast.
const std::vector<std::string> SizeItems = {"Residues", "Non-hydrogen atoms (N_T)"};
constexpr const char* CopyCaption = "Copy";
constexpr const char* SaveCaption = "Save...";
constexpr const char* CloseCaption = "Close";
constexpr const char* ScanCaption = "Scan...";
constexpr const char* PreEdgeCaption = "Pre-edge (eV):";
constexpr const char* PostEdgeCaption = "Post-edge (eV):";

constexpr const char* NoElementMessage =
    "No selected element! Select the element to plan for in the element column.";

// Places and sizes, in pixels of the client area.
struct Box {
    int left;
    int top;
    int width;
    int height;
};
constexpr int FontPixels = 11;
constexpr int ClientWidth = 662;
constexpr int ClientHeight = 414;
constexpr Box ElementBox{8, 8, 72, 72};
constexpr Box DataSetBox{88, 8, 154, 128};   // as tall as the edges, one line per data set
constexpr Box ScanButtonBox{8, 112, 72, 24}; // below the elements, beside the data sets
constexpr Box EdgeBox{250, 8, 126, 128};
constexpr int InputLabelLeft = 384;
// 596 + 58 = 654, which leaves 8 pixels to the right edge at 662. The grid, the notes and the
// Close button end at 654 too.
constexpr int InputBoxLeft = 596;
constexpr int InputBoxWidth = 58;
constexpr int InputBoxHeight = 21;
constexpr std::array<int, 3> InputRowTops = {8, 34, 60};
constexpr int InputLabelDrop = 4; // the label's text sits on the box's text line
// Ends at 84 + 52 = 136, level with the data sets and the edges (8 + 128) and with the Scan button
// (112 + 24).
constexpr Box SizeBox{384, 84, 204, 52};
constexpr Box SizeNumberBox{596, 106, 58, 21};
constexpr Box GridBox{8, 146, 646, 108};
// The first column holds a row's label whole, "High remote (from table)" in a plan from a scan.
constexpr std::array<int, PlanTableColumnCount> ColumnWidths = {124, 60, 60, 50, 50, 64, 60, 160};
constexpr int GridRowHeight = 20;
constexpr Box NoteBox{8, 262, 646, 104};
constexpr int ButtonTop = 378;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// Left edges of Copy, Save and Close, in the order of the `buttons` array in layOut; onResized
// takes the last one as Close.
constexpr std::array<int, 3> ButtonLefts = {8, 91, 579};
// The scan's fit ranges, on the buttons' row between Save and Close.
constexpr std::array<int, 2> RangeLabelLefts = {174, 338};
constexpr std::array<int, 2> RangeBoxLefts = {262, 430};
constexpr int RangeBoxWidth = 66;
// The notes memo does not wrap; lines are broken at words to fit its width.
constexpr std::size_t NoteLineCharacters = 104;

const toolkit::Font GridFont{"MS Sans Serif", 8, palette::Black};

void place(toolkit::Control& control, const Box& box) {
    control.setBounds(box.left, box.top, box.width, box.height);
}

// Breaks a text at blanks into lines of at most NoteLineCharacters. A line of 100 characters still
// takes a word of 3 (100 + 1 + 3 = 104), but a word of 4 starts the next line. A longer word than
// the limit is not cut and gets a line to itself. An empty text gives no lines.
std::vector<std::string> wrappedAtWords(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a further blank, find returns npos, and min turns that into the end of the text,
        // so the last word is taken like the others.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > NoteLineCharacters) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

void appendWrapped(std::vector<std::string>& lines, const std::string& text) {
    for (std::string& line : wrappedAtWords(text)) {
        lines.push_back(std::move(line));
    }
}

// `edge` is an index into EdgeNames and is not checked here; fillEdgeChoice passes only the edges
// it got from edgesInRange.
std::string edgeItemText(int edge, Real energy) {
    return std::string(EdgeNames[static_cast<std::size_t>(edge)]) + "   " +
           formatFixed(energy, 0, 1) + " eV";
}

// One item per data set, in the order of their numbers, so an item's index is its set's number.
std::vector<std::string> dataSetItems() {
    std::vector<std::string> items;
    for (const DataSetEntry& entry : DataSetTable) {
        items.emplace_back(entry.name);
    }
    return items;
}

// A fit range typed as FROM:TO in eV from the edge, rising on its side of it: none for an empty
// box (the default range), nothing at all for a text that is no such range.
std::optional<std::optional<EdgeRange>> rangeOfText(const std::string& text, bool below) {
    // A box holding only blanks counts as empty. The result is then an outer optional that is set
    // around an inner one that is not: the text was understood and asks for the default. An
    // unreadable text returns the outer one unset, and onRangesChanged tells the two apart.
    if (text.find_first_not_of(' ') == std::string::npos) {
        return std::optional<EdgeRange>();
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    EdgeRange range;
    const char* end = text.data() + text.size();
    const bool read =
        std::from_chars(text.data(), text.data() + colon, range.from).ptr == text.data() + colon &&
        std::from_chars(text.data() + colon + 1, end, range.to).ptr == end;
    if (!read || !isFitRangeOnItsSide(range, below)) {
        return std::nullopt;
    }
    return std::optional<EdgeRange>(range);
}

// The example in the message follows the side: -150:-30 for the range below the edge, 30:300 for
// the one above.
std::string badRangeMessage(bool below) {
    return std::string("The ") + (below ? "pre-edge" : "post-edge") +
           " range must be FROM:TO in eV from the edge, rising, " + (below ? "below" : "above") +
           " it (e.g. " + (below ? "-150:-30" : "30:300") + "); empty for the default.";
}

} // namespace

// The controls are built on window.client(), so `window` has to be declared before them in the
// class. layOut runs before wire, so that no handler is attached while the first texts and choices
// are set and update() cannot run without tables. The window then stays hidden until open().
PlannerWindow::PlannerWindow(std::string workingDirectory)
    : elementChoice(window.client()), scanButton(window.client()), dataSetChoice(window.client()),
      edgeChoice(window.client()), lowRemoteLabel(window.client()), lowRemoteBox(window.client()),
      highRemoteLabel(window.client()), highRemoteBox(window.client()), sitesLabel(window.client()),
      sitesBox(window.client()), sizeUnitChoice(window.client()), sizeBox(window.client()),
      planGrid(window.client()), noteMemo(window.client()), copyButton(window.client()),
      saveButton(window.client()), preEdgeLabel(window.client()), preEdgeBox(window.client()),
      postEdgeLabel(window.client()), postEdgeBox(window.client()), closeButton(window.client()),
      workingDirectory_(std::move(workingDirectory)) {
    layOut();
    wire();
    window.hide();
}

void PlannerWindow::layOut() {
    window.setCaption(PlannerCaption);
    window.setDefaultFont("MS Sans Serif", FontPixels);
    window.setClientSize(ClientWidth, ClientHeight);
    window.setColour(palette::WindowGrey);
    window.setCentredOnFirstShow(true);
    window.setClosesOnEscape(true);
    window.setResizable(ClientWidth, ClientHeight);

    place(elementChoice, ElementBox);
    elementChoice.setCaption(ElementCaption);
    place(dataSetChoice, DataSetBox);
    dataSetChoice.setCaption(DataSetCaption);
    dataSetChoice.setItems(dataSetItems());
    // The enum value serves as the item's index, which works because dataSetItems lists the sets
    // by number.
    dataSetChoice.setItemIndex(static_cast<int>(DataSet::Sasaki));
    place(edgeChoice, EdgeBox);
    edgeChoice.setCaption(EdgeCaption);

    const std::array<std::pair<toolkit::Label*, toolkit::EditBox*>, 3> inputs = {
        std::pair{&lowRemoteLabel, &lowRemoteBox}, std::pair{&highRemoteLabel, &highRemoteBox},
        std::pair{&sitesLabel, &sitesBox}};
    const std::array<const char*, 3> captions = {LowRemoteCaption, HighRemoteCaption, SitesCaption};
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        inputs[k].first->setPosition(InputLabelLeft, InputRowTops[k] + InputLabelDrop);
        inputs[k].first->setText(captions[k]);
        inputs[k].second->setBounds(InputBoxLeft, InputRowTops[k], InputBoxWidth, InputBoxHeight);
    }
    // The boxes start with the values of a fresh PlanRequest, so the defaults are kept in one
    // place and what is shown is what gets planned.
    const PlanRequest defaults;
    lowRemoteBox.setText(compactNumber(defaults.lowRemoteOffset));
    highRemoteBox.setText(compactNumber(defaults.highRemoteOffset));
    sitesBox.setText(std::to_string(defaults.anomalousSites));
    place(sizeUnitChoice, SizeBox);
    sizeUnitChoice.setCaption(SizeCaption);
    sizeUnitChoice.setItems(SizeItems);
    sizeUnitChoice.setItemIndex(static_cast<int>(MoleculeSizeUnit::Residues));
    place(sizeBox, SizeNumberBox);
    sizeBox.setText(std::to_string(defaults.moleculeSize));

    place(planGrid, GridBox);
    planGrid.setColCount(PlanTableColumnCount);
    // Row 0 holds the headers and each wavelength role has the row after its number: role 0 is in
    // row 1. Headers and labels are written once here; showProblem leaves them standing.
    planGrid.setRowCount(1 + WavelengthRoleCount);
    planGrid.setFixedRows(1);
    planGrid.setFixedCols(1);
    for (int col = 0; col < PlanTableColumnCount; ++col) {
        planGrid.setColWidth(col, ColumnWidths[static_cast<std::size_t>(col)]);
        planGrid.setCell(col, 0, PlanTableHeaders[static_cast<std::size_t>(col)]);
    }
    planGrid.setRowHeight(GridRowHeight);
    planGrid.setVerticalScrolling(false);
    planGrid.setFont(GridFont);
    for (int role = 0; role < WavelengthRoleCount; ++role) {
        planGrid.setCell(0, role + 1, WavelengthRoleNames[static_cast<std::size_t>(role)]);
    }

    place(noteMemo, NoteBox);
    noteMemo.setColour(palette::WindowGrey);
    noteMemo.setScrollable(true);

    const std::array<std::pair<toolkit::PushButton*, const char*>, 3> buttons = {
        std::pair{&copyButton, CopyCaption}, std::pair{&saveButton, SaveCaption},
        std::pair{&closeButton, CloseCaption}};
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        buttons[k].first->setBounds(ButtonLefts[k], ButtonTop, ButtonWidth, ButtonHeight);
        buttons[k].first->setCaption(buttons[k].second);
    }
    scanButton.setBounds(ScanButtonBox.left, ScanButtonBox.top, ScanButtonBox.width,
                         ScanButtonBox.height);
    scanButton.setCaption(ScanCaption);
    const std::array<std::pair<toolkit::Label*, toolkit::EditBox*>, 2> ranges = {
        std::pair{&preEdgeLabel, &preEdgeBox}, std::pair{&postEdgeLabel, &postEdgeBox}};
    const std::array<const char*, 2> rangeCaptions = {PreEdgeCaption, PostEdgeCaption};
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        // The range boxes are 21 high on a row of 25-pixel buttons, so they start 2 pixels lower,
        // at 380, and the labels another 4 lower, at 384. onResized repeats these offsets, so a
        // change here must be made there too.
        ranges[k].first->setPosition(RangeLabelLefts[k], ButtonTop + InputLabelDrop + 2);
        ranges[k].first->setText(rangeCaptions[k]);
        ranges[k].second->setBounds(RangeBoxLefts[k], ButtonTop + 2, RangeBoxWidth, InputBoxHeight);
    }
}

// Changes to the size unit and the four number boxes only need a new plan. The fit range boxes
// have a handler of their own, because a new range means reading the scan again before planning.
void PlannerWindow::wire() {
    elementChoice.onClick = [this] { onElementChosen(); };
    dataSetChoice.onClick = [this] { onDataSetChosen(); };
    edgeChoice.onClick = [this] { onEdgeChosen(); };
    sizeUnitChoice.onClick = [this] { onInputChanged(); };
    for (toolkit::EditBox* box : {&lowRemoteBox, &highRemoteBox, &sitesBox, &sizeBox}) {
        box->onChange = [this] { onInputChanged(); };
    }
    copyButton.onClick = [this] { onCopyClicked(); };
    saveButton.onClick = [this] { onSaveClicked(); };
    closeButton.onClick = [this] { onCloseClicked(); };
    scanButton.onClick = [this] { onScanClicked(); };
    window.onResize = [this] { onResized(); };
    for (toolkit::EditBox* box : {&preEdgeBox, &postEdgeBox}) {
        box->onChange = [this] { onRangesChanged(); };
    }
}

// Stretches the notes and moves the button row with the window. At 800 by 500 the notes become 800
// - 16 = 784 wide and 500 - 310 = 190 high, the buttons go to 500 - 36 = 464 and Close to 800 - 83
// = 717. Each max holds the first layout as the smallest, so nothing moves over the grid.
void PlannerWindow::onResized() {
    // What the first layout leaves right of and below the notes and the buttons stays.
    const int width = window.clientWidth();
    const int height = window.clientHeight();
    noteMemo.setBounds(NoteBox.left, NoteBox.top,
                       std::max(width - (ClientWidth - NoteBox.width), NoteBox.width),
                       std::max(height - (ClientHeight - NoteBox.height), NoteBox.height));
    const int buttonTop = std::max(height - (ClientHeight - ButtonTop), ButtonTop);
    copyButton.setTop(buttonTop);
    saveButton.setTop(buttonTop);
    closeButton.setBounds(std::max(width - (ClientWidth - ButtonLefts[2]), ButtonLefts[2]),
                          buttonTop, ButtonWidth, ButtonHeight);
    // The scan's ranges sit on the buttons' row.
    preEdgeLabel.setTop(buttonTop + InputLabelDrop + 2);
    postEdgeLabel.setTop(buttonTop + InputLabelDrop + 2);
    preEdgeBox.setTop(buttonTop + 2);
    postEdgeBox.setTop(buttonTop + 2);
}

// Starts a plan for the current selection. Without a selected element it warns and returns before
// changing anything, so a plan from an earlier opening is kept. Otherwise the earlier elements and
// scan are dropped, as they belong to the old selection.
void PlannerWindow::open(const ProgramState& state) {
    const int count = std::clamp(state.selection.SelectionCount, 0, 2);
    if (count == 0) {
        toolkit::beep();
        toolkit::showWarning(NoElementMessage);
        return;
    }
    elements_.clear();
    dropScan();
    std::vector<std::string> symbols;
    for (int k = 1; k <= count; ++k) {
        const int z = state.selection.element(k);
        // A comparison holds one element twice, from two data sets: it is offered once.
        if (std::find(elements_.begin(), elements_.end(), z) != elements_.end()) {
            continue;
        }
        elements_.push_back(z);
        symbols.push_back(spellSymbol(elementSymbol(z)));
    }
    elementChoice.setItems(symbols);
    elementChoice.setItemIndex(0);
    // The choice follows the program only when its number names a data set; otherwise the one
    // checked before stays.
    if (dataSetOfItem(state.DataSetItem)) {
        dataSetChoice.setItemIndex(state.DataSetItem);
    }
    readTables();
    fillEdgeChoice();
    update();
    window.show();
}

// A scan belongs to the element it was measured on, so it is dropped before the new element's
// tables are read.
void PlannerWindow::onElementChosen() {
    dropScan();
    readTables();
    fillEdgeChoice();
    update();
}

// The scan is kept but scaled to the new set. readScan comes after fillEdgeChoice because its
// request takes the edge now checked in the list.
void PlannerWindow::onDataSetChosen() {
    readTables();
    fillEdgeChoice();
    readScan();
    update();
}

// Reads a scan chosen by the user and plans from it. The members are replaced only after the
// reading succeeded, so cancelling either dialog leaves the plan as it was; a failed reading also
// drops the scan used before and returns to a plan from the tables.
void PlannerWindow::onScanClicked() {
    const auto path = toolkit::executeOpenFileDialog({ScanDialogTitle, ScanFileFilters});
    if (!path) {
        return;
    }
    std::optional<ScanRequest> request = scanRequest();
    if (!request) {
        return;
    }
    // scanRequest() fills in the columns chosen for the earlier scan; they say nothing about this
    // file, so they are cleared and the reading can ask again.
    request->columns = {};
    std::optional<ScanReading> reading;
    try {
        reading = readScanAskingColumns(
            *path, *request, workingDirectory_,
            [this](const ScanColumnOffer& offer) { return scanColumnsDialog.choose(offer); });
    } catch (const std::exception& error) {
        dropScan();
        toolkit::showWarning(error.what());
        update();
        return;
    }
    if (!reading) {
        return; // cancelled: the plan stays as it was
    }
    scanPath_ = *path;
    // Kept so that later readings of the same file, after a change of data set or range, need not
    // ask for the columns.
    scanColumns_ = reading->columns;
    scan_ = std::move(reading->result);
    // The edge found in the scan becomes the checked one, since update() plans for the checked
    // edge. If the list does not hold it, the choice is left alone.
    const auto item = std::find(edgeItems_.begin(), edgeItems_.end(), scan_->summary.edge);
    if (item != edgeItems_.end()) {
        edgeChoice.setItemIndex(static_cast<int>(item - edgeItems_.begin()));
    }
    update();
}

// The element, data set and edge the window shows, with the columns chosen for the scan;
// nothing while no element or data set is chosen.
std::optional<ScanRequest> PlannerWindow::scanRequest() const {
    const int item = elementChoice.itemIndex();
    const auto dataSet = chosenDataSet();
    if (!dataSet || item < 0 || item >= static_cast<int>(elements_.size())) {
        return std::nullopt;
    }
    ScanRequest request;
    request.z = elements_[static_cast<std::size_t>(item)];
    request.dataSet = *dataSet;
    const int edge = edgeChoice.itemIndex();
    if (edge >= 0 && edge < static_cast<int>(edgeItems_.size())) {
        request.edge =
            EdgeNames[static_cast<std::size_t>(edgeItems_[static_cast<std::size_t>(edge)])];
    }
    request.columns = scanColumns_;
    // A range that cannot be read is left at its default; onRangesChanged names it.
    request.ranges.below = rangeOfText(preEdgeBox.text(), true).value_or(std::nullopt);
    // Two optionals are folded into one: an unreadable text leaves the outer one unset, and
    // value_or turns that into the same unset range an empty box gives.
    request.ranges.above = rangeOfText(postEdgeBox.text(), false).value_or(std::nullopt);
    return request;
}

// Runs at each change of a range box, so problems go to the notes and not to a message box: typing
// "-150:-30" passes through "-150", which has no colon yet. Without a scan there is nothing to
// fit, and the text waits in its box until one is read.
void PlannerWindow::onRangesChanged() {
    rangesProblem_.clear();
    const std::optional<ScanRequest> request = scanRequest();
    if (!scanPath_ || !request) {
        return;
    }
    if (!rangeOfText(preEdgeBox.text(), true)) {
        rangesProblem_ = badRangeMessage(true);
    } else if (!rangeOfText(postEdgeBox.text(), false)) {
        rangesProblem_ = badRangeMessage(false);
    }
    if (!rangesProblem_.empty()) {
        // Only the reading is dropped. scanPath_ stays, so the same file is read again as soon as
        // the range is put right.
        scan_.reset();
    } else {
        try {
            scan_ = readScanOfElement(*scanPath_, *request, workingDirectory_);
        } catch (const std::exception& error) {
            scan_.reset();
            rangesProblem_ = error.what();
        }
    }
    update();
}

// Forgets the scan and all that was remembered for it. The texts in the range boxes are left, so
// they apply to the next scan as well.
void PlannerWindow::dropScan() {
    rangesProblem_.clear();
    scanPath_.reset();
    scanColumns_ = {};
    scan_.reset();
}

// The scan at scanPath_, scaled to the chosen data set; a scan that cannot be used is named
// and dropped.
void PlannerWindow::readScan() {
    // The old reading was scaled to another data set, so it goes first and cannot survive an early
    // return.
    scan_.reset();
    const std::optional<ScanRequest> request = scanRequest();
    if (!scanPath_ || !request) {
        return;
    }
    try {
        scan_ = readScanOfElement(*scanPath_, *request, workingDirectory_);
    } catch (const std::exception& error) {
        // The path is dropped too, unlike in onRangesChanged, so the update() that follows plans
        // from the tables.
        dropScan();
        toolkit::showWarning(error.what());
    }
}

void PlannerWindow::onEdgeChosen() {
    update();
}

void PlannerWindow::onInputChanged() {
    update();
}

// Puts the heading and the tab-separated table on the clipboard. It takes the plan last shown;
// while the window shows a problem there is none, and the button beeps.
void PlannerWindow::onCopyClicked() {
    const auto dataSet = chosenDataSet();
    if (!plan_ || !dataSet) {
        toolkit::beep();
        return;
    }
    toolkit::putTextOnClipboard(planHeading(*plan_, *dataSet, false) + planAsTabSeparated(*plan_));
}

void PlannerWindow::onSaveClicked() {
    const auto dataSet = chosenDataSet();
    if (!plan_ || !dataSet) {
        toolkit::beep();
        return;
    }
    // The dialog shows each filter's patterns after its description.
    const auto path = toolkit::executeSaveFileDialog({"Save the plan",
                                                      {{"CSV file", "*.csv"}, {"All files", "*"}},
                                                      planFileName(*plan_, *dataSet),
                                                      "csv"});
    if (path) {
        // Written to a temporary beside the target and renamed, so a failed save leaves any
        // earlier file whole; a failure reaches the error report with the system's reason.
        writeResultsFile(*path, planHeading(*plan_, *dataSet, true) + planAsCsv(*plan_));
    }
}

void PlannerWindow::onCloseClicked() {
    window.close();
}

std::optional<DataSet> PlannerWindow::chosenDataSet() const {
    return dataSetOfItem(dataSetChoice.itemIndex());
}

// Loads the tables of the chosen element and data set. Both members are cleared first, so that
// afterwards either tables_ is set or tablesProblem_ holds the reason for update() to show.
void PlannerWindow::readTables() {
    tables_.reset();
    tablesProblem_.clear();
    const int item = elementChoice.itemIndex();
    const auto dataSet = chosenDataSet();
    if (item < 0 || item >= static_cast<int>(elements_.size()) || !dataSet) {
        tablesProblem_ = "Choose an element and a data set.";
        return;
    }
    try {
        tables_ = readElementTables(workingDirectory_, *dataSet,
                                    elements_[static_cast<std::size_t>(item)]);
    } catch (const std::exception& error) {
        // A missing or broken file is named in the window, where the user is looking.
        tablesProblem_ = error.what();
    }
}

void PlannerWindow::fillEdgeChoice() {
    // The edge checked so far is looked up before edgeItems_ is cleared, because the list's index
    // means nothing without it. -1 stands for no edge and matches no item.
    const int item = edgeChoice.itemIndex();
    const int previous = item >= 0 && item < static_cast<int>(edgeItems_.size())
                             ? edgeItems_[static_cast<std::size_t>(item)]
                             : -1;
    edgeItems_.clear();
    std::vector<std::string> texts;
    if (tables_) {
        edgeItems_ = edgesInRange(*tables_->curve, tables_->edges);
        for (int edge : edgeItems_) {
            texts.push_back(edgeItemText(edge, tables_->edges[static_cast<std::size_t>(edge)]));
        }
    }
    edgeChoice.setItems(texts);
    // The same edge is checked again if the new tables cover it: with edgeItems_ {1, 2, 3} and
    // edge 2 chosen before, item 1 is checked. Otherwise the preferred edge is used. Without
    // tables the list is empty and nothing gets checked.
    auto chosen = std::find(edgeItems_.begin(), edgeItems_.end(), previous);
    if (chosen == edgeItems_.end() && tables_) {
        if (const auto preferred = preferredEdge(*tables_->curve, tables_->edges)) {
            chosen = std::find(edgeItems_.begin(), edgeItems_.end(), *preferred);
        }
    }
    if (chosen != edgeItems_.end()) {
        edgeChoice.setItemIndex(static_cast<int>(chosen - edgeItems_.begin()));
    }
}

// Makes the plan anew from everything the window shows. plan_ is emptied first, so each way out
// with a problem leaves nothing to copy or save. Missing tables are reported before a bad fit
// range, and that before bad inputs.
void PlannerWindow::update() {
    plan_.reset();
    if (!tables_) {
        showProblem(tablesProblem_);
        return;
    }
    if (scanPath_ && !rangesProblem_.empty()) {
        showProblem(rangesProblem_);
        return;
    }
    try {
        PlanRequest request;
        const int item = edgeChoice.itemIndex();
        // With no edge checked the preferred one is planned for, and if there is none, edge 0. The
        // edge is passed on as its index in EdgeNames, not as its place in the list.
        request.edge = item >= 0 && item < static_cast<int>(edgeItems_.size())
                           ? edgeItems_[static_cast<std::size_t>(item)]
                           : preferredEdge(*tables_->curve, tables_->edges).value_or(0);
        request.lowRemoteOffset = offsetFromText(lowRemoteBox.text(), "low remote's offset");
        request.highRemoteOffset = offsetFromText(highRemoteBox.text(), "high remote's offset");
        request.anomalousSites = countFromText(sitesBox.text(), "number of anomalous atoms");
        request.sizeUnit = sizeUnitChoice.itemIndex() == static_cast<int>(MoleculeSizeUnit::Atoms)
                               ? MoleculeSizeUnit::Atoms
                               : MoleculeSizeUnit::Residues;
        request.moleculeSize =
            countFromText(sizeBox.text(), request.sizeUnit == MoleculeSizeUnit::Residues
                                              ? "number of residues"
                                              : "number of non-hydrogen atoms");
        // A scan in hand takes precedence, but the tables go along in both cases. Only a PlanError
        // becomes a message in the window; other exceptions pass on to the caller.
        plan_ = scan_ ? planFromScan(*scan_, *tables_->curve, tables_->edges, request)
                      : planWavelengths(*tables_->curve, tables_->edges, request);
    } catch (const PlanError& error) {
        showProblem(error.what());
        return;
    }
    showPlan();
}

// Needs plan_ to be set, which update() ensures. Row 0 is skipped because layOut wrote the
// headers, but column 0 is written again, since a plan from a scan can label its rows differently.
void PlannerWindow::showPlan() {
    const std::vector<PlanTableRow> rows = planTableRows(*plan_);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            planGrid.setCell(static_cast<int>(col), static_cast<int>(row), rows[row][col]);
        }
    }
    std::vector<std::string> lines;
    const auto dataSet = chosenDataSet();
    // The data set's title follows "eV" directly, without a blank added here. This first line is
    // not wrapped; the notes after it are.
    lines.push_back(plan_->symbol + " " + EdgeNames[static_cast<std::size_t>(plan_->edge)] +
                    " edge, " + formatFixed(plan_->edgeEnergy, 0, 1) + " eV" +
                    (dataSet ? dataSetTitle(*dataSet) : std::string()) +
                    "; N_T = " + compactNumber(plan_->nonHydrogenAtoms) + " non-hydrogen atoms.");
    for (const std::string& note : planNotes(*plan_)) {
        appendWrapped(lines, note);
    }
    noteMemo.setLines(lines);
}

// Empties the values but keeps the headers and the row labels, so figures of an earlier plan
// cannot be read as belonging to the problem described in the notes.
void PlannerWindow::showProblem(const std::string& problem) {
    for (int row = 1; row <= WavelengthRoleCount; ++row) {
        for (int col = 1; col < PlanTableColumnCount; ++col) {
            planGrid.setCell(col, row, "");
        }
    }
    noteMemo.setLines(wrappedAtWords(problem));
}

} // namespace vortela
