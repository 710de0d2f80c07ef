// The main window's controls: their places, texts and colours, the menu, and the wiring of
// their events to the handlers.
#include "app/Form1Layout.h"
#include "app/Form1Texts.h"
#include "app/ElementSelection.h"
#include "app/TForm1.h"
#include "data/Elements.h"
#include "plot/Palette.h"
#include "plot/ValueGridPainting.h"
#include "toolkit/MainMenu.h"

namespace vortela {

namespace {

using toolkit::Control;

// A box with no width gives a position only, and the control keeps its own size. The height is not
// looked at, so a box with a width needs a proper height too.
void place(Control& control, const layout::Box& box) {
    if (box.width > 0) {
        control.setBounds(box.left, box.top, box.width, box.height);
    } else {
        control.setPosition(box.left, box.top);
    }
}

/// The window's font as canvases know it: MS Sans Serif at 8 points is 11 pixels at 96 dpi.
const toolkit::Font WindowFont{"MS Sans Serif", 8, palette::Black};

// Common form of the mouse readout and the query grid: one header row and two rows for the
// elements, five columns each. The loops in TForm1.cpp that fill and clear these grids count on 3
// x 5, so a change here has to be made there as well.
void valueGrid(toolkit::StringGrid& grid, const layout::Box& box) {
    place(grid, box);
    grid.setColCount(5);
    grid.setRowCount(3);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setDefaultColWidth(layout::ValueColumnWidth);
    grid.setRowHeight(layout::GridRowHeight);
    grid.setVerticalScrolling(false);
    grid.setFont(WindowFont);
}

// Colour and visibility are left to the caller, as they differ between panels.
void panel(toolkit::Panel& panel, const layout::Box& box, toolkit::PanelBorder border) {
    place(panel, box);
    panel.setBorder(border);
}

} // namespace

// Runs once, after the menu is built and before any event is wired, so nothing set here calls a
// handler. Texts that depend on data are not filled in yet; init_crea and the later handlers do
// that.
void TForm1::layOut() {
    Form1.setCaption(Form1Caption);
    // The font before the size: the menu bar's height, counted in the size, follows it.
    Form1.setDefaultFont("MS Sans Serif", layout::FontPixels);
    Form1.setClientSize(layout::ClientWidth, layout::ClientHeight);
    Form1.setColour(palette::WindowGrey);
    Form1.setCentredOnFirstShow(true);
    // This is what makes the Quit command, which merely closes the form, end the program.
    Form1.setEndsProgramOnClose(true);

    panel(Panel2, layout::Panel2, toolkit::PanelBorder::SingleWithLoweredBevel);
    place(Memo1, layout::Memo1);
    Memo1.setColour(palette::WindowGrey);
    Memo1.setLines(Memo1Lines);
    place(RadioGroup1, layout::RadioGroup1);
    RadioGroup1.setCaption(RadioGroupCaption);
    RadioGroup1.setItems(RadioGroupItems);
    // Counted from zero, so the second item, the Sasaki set, is preselected. initialise() copies
    // it into the state when the window is activated.
    RadioGroup1.setItemIndex(1);
    place(StringGrid1, layout::StringGrid1);
    StringGrid1.setColCount(1);
    // One row per element and no fixed row, so that row 0 is element 1. A header row would shift
    // the row + 1 arithmetic in the selection and in the painting.
    StringGrid1.setRowCount(ElementCount);
    StringGrid1.setFixedRows(0);
    StringGrid1.setFixedCols(0);
    StringGrid1.setDefaultColWidth(layout::ElementColumnWidth);
    StringGrid1.setRowHeight(layout::ElementRowHeight);
    StringGrid1.setColour(palette::WindowGrey);
    StringGrid1.setGridLines(toolkit::GridLines::VerticalOnly);
    StringGrid1.setVerticalScrolling(true);
    StringGrid1.setFont(WindowFont);
    place(Color95Button2, layout::DeleteSelectionButton);
    Color95Button2.setCaption(DeleteSelectionCaption);
    place(Color95Button3, layout::DrawButton);
    Color95Button3.setCaption(DrawCaption);

    panel(Panel1, layout::Panel1, toolkit::PanelBorder::SingleWithLoweredBevel);
    Panel1.setColour(palette::WindowGrey);
    place(Label1, layout::MousePositionLabel);
    Label1.setText(MousePositionCaption);
    valueGrid(StringGrid2, layout::StringGrid2);

    panel(Panel5, layout::Panel5, toolkit::PanelBorder::SingleWithLoweredBevel);
    place(Label4, layout::EdgePanelLabel);
    Label4.setText(EdgePanelCaption);
    place(StringGrid4, layout::StringGrid4);
    // Has to match the 3 x 7 cells that FillEdgeGrid writes. The first row and the first column
    // are fixed, as headers and symbols.
    StringGrid4.setColCount(7);
    StringGrid4.setRowCount(3);
    StringGrid4.setFixedRows(1);
    StringGrid4.setFixedCols(1);
    StringGrid4.setDefaultColWidth(layout::EdgeColumnWidth);
    StringGrid4.setRowHeight(layout::GridRowHeight);
    StringGrid4.setVerticalScrolling(false);
    StringGrid4.setFont(WindowFont);

    panel(Panel3, layout::Panel3, toolkit::PanelBorder::SingleWithLoweredBevel);
    place(Label2, layout::Label2);
    Label2.setText(EnterValueCaption);
    place(Label3, layout::Label3);
    Label3.setText(LambdaCaption);
    // Any face with a Greek lambda will do; 10 points is the 13 pixels the caption needs.
    Label3.setFont(toolkit::Font{"MS Sans Serif", 10, palette::Black});
    place(Edit1, layout::Edit1);
    place(Label8, layout::Label8);
    Label8.setText(AngstromCaption);
    place(Label5, layout::Label5);
    Label5.setText(OrEnergyCaption);
    place(Edit2, layout::Edit2);
    place(Label13, layout::Label13);
    Label13.setText(ElectronVoltCaption);
    valueGrid(StringGrid3, layout::StringGrid3);
    place(Memo2, layout::Memo2);
    Memo2.setColour(palette::WindowGrey);
    Memo2.setLines(Memo2Lines);
    // Appears with the first complete load; nothing hides it again afterwards.
    Panel3.setVisible(false);

    place(Image1, layout::Image1);
    Image1.setCrossHairCursor(true);
    // Stays hidden until lecture_f1f2 first runs with an element selected.
    Image1.setVisible(false);

    panel(Panel4, layout::Panel4, toolkit::PanelBorder::Single);
    place(Color95Button1, layout::DisplayDifferencesButton);
    Color95Button1.setCaption(DisplayDifferencesCaption);
    // Hidden separately from its panel, because draw_diagram shows the help line for any selection
    // but this button for two elements only.
    Color95Button1.setVisible(false);
    Panel4.setVisible(false);
}

// Needs no control to be laid out: the entries just store calls to the handlers, which run when
// the user picks them. Captions and handlers are paired here and nowhere else.
void TForm1::buildMenu() {
    toolkit::Menu& results = Form1.menu().addMenu(ResultsMenuCaption);
    results.addItem(EditResultsCaption, [this] { edite(); });
    results.addSeparator();
    results.addItem(PrintDiagramCaption, [this] { trace_sur_imprimante(); });
    results.addItem(PrintScreenCaption, [this] { printscreen(); });
    results.addSeparator();
    results.addItem(SaveImageCaption, [this] { sauve_image(); });
    results.addSeparator();
    // Quit and About sit on the menu bar itself and act at once, without a submenu.
    Form1.menu().addCommand(QuitCaption, [this] { sortie(); });
    Form1.menu().addCommand(AboutCaption, [this] { About1Click(); });
}

// The stored functions capture this object, which is why the class must not be copied or moved.
// The handlers themselves stay ordinary methods, so they can also be called directly without an
// event.
void TForm1::wire() {
    Form1.onActivate = [this] { initialise(); };
    // Selecting a cell only notes the element, while the release of the button acts on it. Both
    // are needed: the release passes on its button but not its row.
    StringGrid1.onSelectCell = [this](int col, int row) { selecte_element(col, row); };
    StringGrid1.onMouseUp = [this](toolkit::MouseButton button, int, int) {
        set_numero_bouton(button);
    };
    StringGrid1.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row,
                                    toolkit::Rect cell) {
        peint_cellule_grid1(canvas, col, row, cell);
    };
    RadioGroup1.onClick = [this] { click_radiogroup(); };
    Color95Button2.onClick = [this] { Color95Button2Click(); };
    Color95Button3.onClick = [this] { lecture_f1f2(); };
    // The two value grids share one painter, so each passes itself along to say whose text is
    // wanted.
    StringGrid2.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row,
                                    toolkit::Rect cell) {
        peint_value_grid(StringGrid2, canvas, col, row, cell);
    };
    StringGrid3.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row,
                                    toolkit::Rect cell) {
        peint_value_grid(StringGrid3, canvas, col, row, cell);
    };
    StringGrid4.onDrawCell = [this](toolkit::Canvas& canvas, int col, int row,
                                    toolkit::Rect cell) { peint_cellule4(canvas, col, row, cell); };
    Edit1.onKeyPress = [this](char key) { onkey_press1(key); };
    // Leaving the box counts as entering the value, so Enter is not required. Both boxes behave
    // alike.
    Edit1.onExit = [this] { lit_lambda(); };
    Edit2.onKeyPress = [this](char key) { onkeypress2(key); };
    Edit2.onExit = [this] { lit_energie(); };
    // Press, move and release form one chain: the press sets up the zoom state, moves draw the
    // rectangle while a drag is on, and the release decides whether to zoom.
    Image1.onMouseDown = [this](toolkit::MouseButton button, int x, int y) {
        onmousedown(button, x, y);
    };
    Image1.onMouseMove = [this](int x, int y) { affiche_position(x, y); };
    Image1.onMouseUp = [this](toolkit::MouseButton button, int x, int y) {
        onmouseup(button, x, y);
    };
    Color95Button1.onClick = [this] { affiche_difference(); };
}

// The colours are worked out from the state at painting time, so a changed selection shows as soon
// as the column is invalidated. Without colours of its own, a cell keeps those the canvas came
// with.
void TForm1::peint_cellule_grid1(toolkit::Canvas& canvas, int, int row, toolkit::Rect cell) {
    if (const auto colours = ElementCellColours(state_, row + 1)) {
        canvas.brush = toolkit::Brush{colours->background, true};
        canvas.font.colour = colours->text;
    }
    CentredCellText(canvas, cell, StringGrid1.cell(0, row));
}

// Rows 1 and 2 belong to the first and second selected element. Row 1 has its colour even with
// nothing selected, row 2 only when there are two elements; the header row keeps the canvas's
// colours.
void TForm1::peint_cellule4(toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell) {
    const int count = state_.selection.SelectionCount;
    if (row == 1 || (row == 2 && count == 2)) {
        canvas.brush = toolkit::Brush{palette::SlotRowColour(row), true};
        canvas.font.colour = palette::Black;
    }
    // With one element, row 2 is drawn empty whatever text the grid still stores, for example from
    // an earlier pair.
    const bool blankRow = row == 2 && count == 1;
    CentredCellText(canvas, cell, blankRow ? std::string() : StringGrid4.cell(col, row));
}

// The selection count goes along because the painting depends on it as well as on the cell's row
// and column.
void TForm1::peint_value_grid(const toolkit::StringGrid& grid, toolkit::Canvas& canvas, int col,
                              int row, toolkit::Rect cell) {
    PaintValueGridCell(canvas, col, row, cell, grid.cell(col, row),
                       state_.selection.SelectionCount);
}

} // namespace vortela
