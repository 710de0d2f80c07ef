#pragma once

#include "data/ProgramState.h"
#include "plot/DiagramState.h"
#include "toolkit/Canvas.h"
#include "toolkit/EditBox.h"
#include "toolkit/Form.h"
#include "toolkit/ImageControl.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"
#include "toolkit/MouseButton.h"
#include "toolkit/Panel.h"
#include "toolkit/Printer.h"
#include "toolkit/PushButton.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/StringGrid.h"

#include <functional>
#include <memory>
#include <string>

namespace vortela {

class TForm3;
class TForm4;
struct QueryOutcome;

/// The main window: the element choice, the readout and edge grids, the query panel, the
/// diagram and the menu. It only wires controls to the operations of the other layers.
class TForm1 {
public:
    /// Creates the window and runs its start-up (init_crea). Files are found in
    /// `workingDirectory` by their bare names (empty: the process's working directory).
    TForm1(ProgramState& state, DiagramState& diagram, std::string workingDirectory = {});
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    /// The windows this one opens.
    void setAboutWindow(TForm3* about) { form3_ = about; }
    void setDifferencesWindow(TForm4* differences) { form4_ = differences; }

    void show();

    // Event handlers, public so tests can drive the window as the user would.
    void initialise();
    void selecte_element(int col, int row);
    void set_numero_bouton(toolkit::MouseButton button);
    void click_radiogroup();
    void Color95Button2Click();
    void lecture_f1f2();
    void sortie();
    void About1Click();
    void onmousedown(toolkit::MouseButton button, int x, int y);
    void affiche_position(int x, int y);
    void onmouseup(toolkit::MouseButton button, int x, int y);
    void annule_zoom();
    void lit_lambda();
    void onkey_press1(char key);
    void lit_energie();
    void onkeypress2(char key);
    void edite();
    void trace_sur_imprimante();
    void printscreen();
    void sauve_image();
    void affiche_difference();

    /// Draws the main diagram and everything around it (draw_diagram).
    void draw_diagram();
    void ClearQueryFields();
    void FillElementGrid();
    void FillEdgeGrid();

    /// The program's printer, for tests that print to a file.
    toolkit::Printer& printer() { return printer_; }

    // Controls, named as in the window definition.
    toolkit::Form Form1;
    toolkit::Panel Panel2;
    toolkit::Memo Memo1;
    toolkit::RadioGroup RadioGroup1;
    toolkit::StringGrid StringGrid1;
    toolkit::PushButton Color95Button2;
    toolkit::PushButton Color95Button3;
    toolkit::Panel Panel1;
    toolkit::Label Label1;
    toolkit::StringGrid StringGrid2;
    toolkit::Panel Panel5;
    toolkit::Label Label4;
    toolkit::StringGrid StringGrid4;
    toolkit::Panel Panel3;
    toolkit::Label Label2;
    toolkit::Label Label3;
    toolkit::EditBox Edit1;
    toolkit::Label Label8;
    toolkit::Label Label5;
    toolkit::EditBox Edit2;
    toolkit::Label Label13;
    toolkit::StringGrid StringGrid3;
    toolkit::Memo Memo2;
    toolkit::ImageControl Image1;
    toolkit::Panel Panel4;
    toolkit::PushButton Color95Button1;

private:
    void layOut();
    void buildMenu();
    void wire();
    void init_crea();
    void blankImage();
    void showQueryOutcome(const QueryOutcome& outcome);
    void peint_cellule_grid1(toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell);
    void peint_cellule4(toolkit::Canvas& canvas, int col, int row, toolkit::Rect cell);
    void peint_value_grid(const toolkit::StringGrid& grid, toolkit::Canvas& canvas, int col,
                          int row, toolkit::Rect cell);
    std::string filePath(const std::string& name) const;

    ProgramState& state_;
    DiagramState& diagram_;
    std::string workingDirectory_;
    toolkit::Printer printer_;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
};

} // namespace vortela
