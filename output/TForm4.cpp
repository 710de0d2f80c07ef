#include "output/TForm4.h"

#include "output/DifferenceGrid.h"
#include "output/DifferencesDrawing.h"
#include "plot/Palette.h"
#include "toolkit/BusyCursor.h"

namespace vortela {

namespace {

// The window's designed outer size; its placement against the main window counts on it.
constexpr int Form4Width = 1024;
constexpr int Form4Height = 224;
// Its top edge lies this far below the main window's top, less its own height.
constexpr int PlacementBelowMainTop = 257;

} // namespace

TForm4::TForm4(const ProgramState& state, const toolkit::Form& mainWindow)
    : Image1(Form4.client()), Color95Button1(Form4.client()), state_(state),
      mainWindow_(mainWindow) {
    Form4.setCaption("Vortela. Differences");
    Form4.setColour(palette::WindowGrey);
    Form4.setDefaultFont("MS Sans Serif", 11);
    Form4.setStayOnTop(true);
    Form4.setClientSize(1016, 197);
    Form4.setLeft(3);
    Form4.setTop(80);
    Image1.setBounds(0, 28, 1009, 169);
    Color95Button1.setBounds(0, 0, 89, 25);
    Color95Button1.setCaption("Cancel");
    Color95Button1.onClick = [this] { sortie(); };
    Form4.onActivate = [this] { initialise(); };
    Form4.hide();
}

void TForm4::initialise() {
    Form4.setTop(mainWindow_.top() + PlacementBelowMainTop - Form4Height);
    toolkit::Canvas& canvas = Image1.canvas();
    ClearDifferencesImage(canvas, Image1.width(), Image1.height());
    Form4.setLeft(mainWindow_.left());
    {
        toolkit::BusyCursor busy;
        const DifferenceGrid grid = ComputeDifferenceGrid(state_);
        DrawDifferences(canvas, Image1.width(), Image1.height(), Form4Width, state_, grid);
    }
    Image1.refresh();
}

void TForm4::sortie() { Form4.close(); }

} // namespace vortela
