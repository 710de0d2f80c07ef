/*
 * Turns what the user does in the main window into changes of the shared ProgramState and
 * DiagramState, then refreshes the controls from them. Choosing elements or a data set clears the
 * query results and can blank the picture; lecture_f1f2 then loads the curves and, once a load is
 * complete, hands over to draw_diagram. Mouse moves paint overlays on a restored clean copy that
 * draw_diagram keeps, so a drawing has to come before any overlay. Zooming only changes the
 * plotted window and redraws, with no new load.
 */
#include "app/TForm1.h"

#include "app/EdgeGrid.h"
#include "app/ElementSelection.h"
#include "app/Form1Layout.h"
#include "app/Form1Texts.h"
#include "app/TForm3.h"
#include "data/Elements.h"
#include "data/Loader.h"
#include "output/ImageSave.h"
#include "output/PrintedDiagram.h"
#include "output/TForm4.h"
#include "plot/MainDiagram.h"
#include "plot/Palette.h"
#include "plot/Readout.h"
#include "plot/ValueGridPainting.h"
#include "plot/Zoom.h"
#include "query/EnergyQuery.h"
#include "query/ResultsFile.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/Clipboard.h"
#include "toolkit/ExternalProgram.h"
#include "toolkit/FileDialogs.h"
#include "toolkit/MainMenu.h"
#include "toolkit/Messages.h"

#include <filesystem>
#include <optional>

namespace vortela {

namespace fs = std::filesystem;
using toolkit::MouseButton;

// The members are built in the order the class declares them, whatever the order here, so each
// panel must stay declared before the controls that take its widget(). Both states are held by
// reference and have to outlive the window.
TForm1::TForm1(ProgramState& state, DiagramState& diagram, std::string workingDirectory)
    : Panel2(Form1.client()), Memo1(Panel2.widget()), RadioGroup1(Panel2.widget()),
      StringGrid1(Panel2.widget()), Color95Button2(Panel2.widget()),
      Color95Button3(Panel2.widget()), Panel1(Form1.client()), Label1(Panel1.widget()),
      StringGrid2(Panel1.widget()), Panel5(Form1.client()), Label4(Panel5.widget()),
      StringGrid4(Panel5.widget()), Panel3(Form1.client()), Label2(Panel3.widget()),
      Label3(Panel3.widget()), Edit1(Panel3.widget()), Label8(Panel3.widget()),
      Label5(Panel3.widget()), Edit2(Panel3.widget()), Label13(Panel3.widget()),
      StringGrid3(Panel3.widget()), Memo2(Panel3.widget()), Image1(Form1.client()),
      Panel4(Form1.client()), Color95Button1(Panel4.widget()), state_(state), diagram_(diagram),
      workingDirectory_(std::move(workingDirectory)) {
    // The menu first: the window's client size counts the height of a filled menu bar.
    buildMenu();
    // Ahead of wire(), so that values set during the layout reach no handler, and ahead of
    // init_crea(), which reads the current row and fills cells of grids sized here.
    layOut();
    wire();
    init_crea();
}

// The About and differences windows are held by plain pointers and are not destroyed with this
// one.
TForm1::~TForm1() = default;

void TForm1::show() { Form1.show(); }

// With "/tmp/run" and "sasaki.an" this gives "/tmp/run/sasaki.an"; with no directory the bare name
// is left for the system to resolve.
std::string TForm1::filePath(const std::string& name) const {
    return workingDirectory_.empty() ? name : (fs::path(workingDirectory_) / name).string();
}

// Start-up, in the order the window's creation runs it.
void TForm1::init_crea() {
    diagram_.Mapping.XScale = 1;
    diagram_.Mapping.YScaleF1 = 1;
    diagram_.Mapping.YScaleF2 = 1;
    // Whatever the clipboard held is lost at start-up; later each draw_diagram puts the diagram
    // there.
    toolkit::ClearClipboard();
    FillElementGrid();
    // The column opens with its first row current, so a click on it names that element.
    state_.CurrentElement = StringGrid1.row() + 1;
    // Headers go to columns 1 to 4 only; column 0 gets no text here.
    for (int col = 1; col < 5; ++col) {
        StringGrid2.setCell(col, 0, ValueGridHeaders()[static_cast<std::size_t>(col)]);
    }
    // This width lasts until the first readout, when affiche_position sets SymbolColumnWidth.
    StringGrid2.setColWidth(0, layout::ReadoutFirstColumnAtStart);
    state_.selection = Selection{};
    state_.SearchSymbol.clear();
    // Only an old results file goes; a folder of that name is the user's.
    std::error_code ignored;
    // The check is needed because remove() also deletes an empty folder. With the error code
    // passed, neither call throws, and a missing file is no error.
    if (!fs::is_directory(filePath(ResultsFileName()), ignored)) {
        fs::remove(filePath(ResultsFileName()), ignored);
    }
    // At most one warning appears: when both files are missing, only the Sasaki one is named.
    if (!fs::exists(filePath("sasaki.an"))) {
        toolkit::ShowWarning(SasakiMissingMessage);
    } else if (!fs::exists(filePath("brcow.an"))) {
        toolkit::ShowWarning(BrennanCowanMissingMessage);
    }
}

// Runs at each activation of the window, not just the first, so it must stay harmless to repeat.
// The first run takes the data set item that layOut preselected.
void TForm1::initialise() {
    state_.DataSetItem = RadioGroup1.itemIndex();
    UpdateUnavailableCount(state_);
    // A drag cut short by a switch to another window is not resumed on return.
    diagram_.Zoom.Dragging = false;
    // The unavailable elements may have changed colour.
    StringGrid1.invalidate();
}

// Empties the readout and the query grid together with both boxes. Row 0 is spared, since it holds
// the headers.
void TForm1::ClearQueryFields() {
    for (toolkit::StringGrid* grid : {&StringGrid2, &StringGrid3}) {
        for (int row = 1; row <= 2; ++row) {
            for (int col = 0; col < 5; ++col) {
                grid->setCell(col, row, "");
            }
        }
    }
    Edit1.setText("");
    Edit2.setText("");
}

// Element z sits in row z - 1, so 92 is in row 91; selecte_element and the cell painting rely on
// the same shift. The repaint is asked for even though the symbols stay the same, because the cell
// colours follow the selection.
void TForm1::FillElementGrid() {
    for (int z = 1; z <= ElementCount; ++z) {
        StringGrid1.setCell(0, z - 1, SpellSymbol(ElementSymbol(z)));
    }
    StringGrid1.invalidate();
}

// Writes all 3 x 7 cells, headers included, from the current state. The loader also calls it back
// while a load is under way.
void TForm1::FillEdgeGrid() {
    const EdgeGridCells cells = MakeEdgeGridCells(state_);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 7; ++col) {
            StringGrid4.setCell(col, row, cells[static_cast<std::size_t>(row)]
                                               [static_cast<std::size_t>(col)]);
        }
    }
    StringGrid4.setColWidth(0, layout::SymbolColumnWidth);
}

// The diagram is wiped; until the next drawing the mouse overlays stay quiet, since the old
// diagram no longer matches the selection.
void TForm1::blankImage() {
    toolkit::Canvas& canvas = Image1.canvas();
    canvas.brush = toolkit::Brush{palette::White, true};
    canvas.FillRect({0, 0, Image1.width(), Image1.height()});
    Image1.refresh();
    // The clean copy is not renewed here and may still hold the former diagram, so an overlay
    // drawn now would bring that back.
    diagram_.DiagramShown = false;
}

// Turns the zero-based row back into an element number: row 50 is element 51. The choice itself is
// applied later, on the button's release.
void TForm1::selecte_element(int, int row) { state_.CurrentElement = row + 1; }

// Fields and picture are cleared on each release over the column, even when the selection turns
// out unchanged. Buttons other than left and right are passed on as Other.
void TForm1::set_numero_bouton(MouseButton button) {
    ClearQueryFields();
    blankImage();
    const ColumnButton columnButton = button == MouseButton::Left    ? ColumnButton::Left
                                      : button == MouseButton::Right ? ColumnButton::Right
                                                                     : ColumnButton::Other;
    if (ApplyColumnRelease(state_, columnButton)) {
        FillElementGrid();
    }
}

void TForm1::click_radiogroup() {
    ClearQueryFields();
    FillElementGrid();
    // The index is handed over before it is stored here, and the answer decides what follows. Load
    // takes the same path as the Draw button, so the user need not press it.
    switch (ApplyDataSetChange(state_, RadioGroup1.itemIndex())) {
    case DataSetChange::Nothing:
        break;
    case DataSetChange::BlankImage:
        blankImage();
        break;
    case DataSetChange::Load:
        lecture_f1f2();
        break;
    }
}

void TForm1::Color95Button2Click() {
    ClearQueryFields();
    // Before the column is refilled, as the cell colours are worked out from the selection.
    ClearSelection(state_);
    FillElementGrid();
    blankImage();
}

// Does nothing without a selection. Otherwise the picture becomes visible even if the load then
// fails, while the query panel waits for a complete load.
void TForm1::lecture_f1f2() {
    if (state_.selection.SelectionCount == 0) {
        return;
    }
    Image1.setVisible(true);
    // Whatever the image shows stops matching the store once the load begins.
    diagram_.DiagramShown = false;
    // The text is only stored during the load, so the message box opens after the busy cursor's
    // block has ended. A second warning would replace the first.
    std::optional<std::string> warning;
    LoadOutcome outcome = LoadOutcome::Stopped;
    {
        toolkit::BusyCursor busy;
        outcome = LoadSelectedElements(
            state_, {[&warning](const std::string& text) { warning = text; },
                     [this] { FillEdgeGrid(); }},
            workingDirectory_);
    }
    if (warning) {
        toolkit::ShowWarning(*warning);
    }
    // The outcome alone decides on drawing; a warning does not prevent it.
    if (outcome == LoadOutcome::Complete) {
        Panel3.setVisible(true);
        draw_diagram();
    }
}

// Expects loaded curves, and redraws from the state alone, which lets the zoom handlers call it
// directly. The differences window is hidden first and has to be reopened with its button, offered
// for exactly two elements.
void TForm1::draw_diagram() {
    if (form4_ != nullptr) {
        form4_->Form4.hide();
    }
    toolkit::BusyCursor busy;
    Color95Button1.setVisible(state_.selection.SelectionCount == 2);
    Panel4.setCaption(ZoomHelpText);
    Panel4.setColour(palette::HelpLineYellow);
    Panel4.setVisible(true);
    Panel4.setLeft(0);
    Panel4.setWidth(Form1.clientWidth());
    Image1.setLeft(0);
    DrawMainDiagram(Image1.canvas(), Image1.width(), Image1.height(), state_, diagram_);
    Image1.refresh();
    // Kept after the drawing and before any overlay: this is the picture that affiche_position
    // restores under each new line or rectangle.
    Image1.keepCleanCopy();
    Image1.copyToClipboard();
}

void TForm1::sortie() { Form1.close(); }

void TForm1::About1Click() {
    if (form3_ != nullptr) {
        form3_->Form3.show();
    }
}

// The press ignores which button it was; the release is told.
void TForm1::onmousedown(MouseButton, int x, int y) { PressMouse(diagram_.Zoom, x, y); }

// Shows either the zoom rectangle or the readout, never both. Restoring the clean copy first wipes
// the previous overlay, which would otherwise pile up on the picture.
void TForm1::affiche_position(int x, int y) {
    const int width = Image1.width();
    const int height = Image1.height();
    if (!MouseMoveAnswered(diagram_, width, height, x, y)) {
        return;
    }
    if (diagram_.Zoom.Dragging) {
        Image1.restoreCleanCopy();
        DrawZoomRectangle(Image1.canvas(), diagram_, width, height, x, y);
        Image1.refresh();
        return;
    }
    // Without cells for this position the grid keeps its last values, but the line is still drawn.
    if (const auto cells = ReadoutCells(state_, diagram_, width, height, x, y)) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                StringGrid2.setCell(col, row, (*cells)[static_cast<std::size_t>(row)]
                                                      [static_cast<std::size_t>(col)]);
            }
        }
        StringGrid2.setColWidth(0, layout::SymbolColumnWidth);
    }
    Image1.restoreCleanCopy();
    DrawReadoutLine(Image1.canvas(), diagram_, width, height, x, y);
    Image1.refresh();
}

// Works in two steps: the release is first judged from the diagram and the selection count, then
// applied to the state, and only a positive answer leads to a redraw.
void TForm1::onmouseup(MouseButton button, int x, int y) {
    const ReleaseDecision decision =
        ReleaseMouse(diagram_, state_.selection.SelectionCount, button, x, y);
    if (ApplyReleaseDecision(decision, state_)) {
        draw_diagram();
    }
}

void TForm1::annule_zoom() {
    if (state_.selection.SelectionCount != 0) {
        // Returns to the full range of the curves already loaded.
        state_.Plot = state_.FullRange;
        draw_diagram();
    }
}

// Shared by both query boxes. A part missing from the outcome leaves its control untouched, and
// the warning comes last so that the new values are in place before the message box opens.
void TForm1::showQueryOutcome(const QueryOutcome& outcome) {
    if (outcome.Edit1Text) {
        Edit1.setText(*outcome.Edit1Text);
    }
    if (outcome.Edit2Text) {
        Edit2.setText(*outcome.Edit2Text);
    }
    if (outcome.Grid) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                StringGrid3.setCell(col, row, (*outcome.Grid)[static_cast<std::size_t>(row)]
                                                             [static_cast<std::size_t>(col)]);
            }
        }
        StringGrid3.setColWidth(0, layout::SymbolColumnWidth);
    }
    if (outcome.Warning) {
        toolkit::ShowWarning(*outcome.Warning);
    }
}

// Reached by Enter and by leaving the box, so Enter followed by a move elsewhere reads the same
// text twice.
void TForm1::lit_lambda() { showQueryOutcome(ReadWavelengthBox(state_, Edit1.text())); }

void TForm1::onkey_press1(char key) {
    if (key == '\r') {
        lit_lambda();
    }
}

void TForm1::lit_energie() { showQueryOutcome(ReadEnergyBox(state_, Edit2.text())); }

void TForm1::onkeypress2(char key) {
    if (key == '\r') {
        lit_energie();
    }
}

// The file is written afresh from the state each time, and before the opener starts, which needs
// it on disk. The opener gets the bare name and the same folder as its starting directory, so both
// mean one file.
void TForm1::edite() {
    if (state_.selection.SelectionCount == 0) {
        toolkit::Beep();
        toolkit::ShowWarning(NoSelectedElementMessage);
        return;
    }
    const std::string path = filePath(ResultsFileName());
    WriteResultsFile(path, FormatResultsFile(state_));
    // The desktop's own text editor, through the freedesktop opener.
    if (!toolkit::StartProgram("xdg-open", {ResultsFileName()},
                               workingDirectory_.empty() ? "." : workingDirectory_)) {
        toolkit::ShowWarning(EditorFailedMessage(fs::absolute(path).string()));
    }
}

void TForm1::trace_sur_imprimante() {
    if (state_.selection.SelectionCount == 0) {
        toolkit::Beep();
        toolkit::ShowWarning(NoSelectedElementMessage);
        return;
    }
    // Tested ahead of PrintPage, so that no page is started for an empty plot.
    if (!PrintableWindow(state_.Plot)) {
        toolkit::ShowWarning(NothingToPrintWarning);
        return;
    }
    // The page is drawn anew from the state, not copied from the picture on screen.
    printer_.PrintPage([this](toolkit::Canvas& page) { DrawPrintedDiagram(page, state_); });
}

// Unlike the other output commands it returns silently when nothing is selected, and a false
// answer from Setup ends it before printing.
void TForm1::printscreen() {
    if (state_.selection.SelectionCount == 0) {
        return;
    }
    if (!printer_.Setup()) {
        return;
    }
    printer_.PrintForm(Form1);
}

void TForm1::sauve_image() {
    if (state_.selection.SelectionCount == 0) {
        toolkit::Beep();
        toolkit::ShowWarning(NoSelectedElementMessage);
        return;
    }
    const auto chosen = toolkit::ExecuteSavePictureDialog(SavePictureFilters());
    if (!chosen) {
        return;
    }
    if (Image1.hasPicture()) {
        Image1.saveBitmap(PictureFileName(*chosen));
    }
}

void TForm1::affiche_difference() {
    // The pointer stays null until setDifferencesWindow has been called.
    if (state_.selection.SelectionCount >= 2 && form4_ != nullptr) {
        form4_->Form4.show();
    }
}

} // namespace vortela
