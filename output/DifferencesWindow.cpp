#include "output/DifferencesWindow.h"

#include "output/DifferenceGrid.h"
#include "output/DifferencesDrawing.h"
#include "plot/Palette.h"
#include "toolkit/services/BusyCursor.h"

namespace vortela {

namespace {

// The window's designed outer size; its placement against the main window counts on it.
constexpr int Form4Width = 1024;
constexpr int Form4Height = 224;
// Its top edge lies this far below the main window's top, less its own height.
constexpr int PlacementBelowMainTop = 257;

} // namespace

DifferencesWindow::DifferencesWindow(const ProgramState& state, const toolkit::Form& mainWindow)
    : differencesImage(window.client()), cancelButton(window.client()), state_(state),
      mainWindow_(mainWindow) {
    window.setCaption("Vortela. Differences");
    window.setColour(palette::WindowGrey);
    window.setDefaultFont("MS Sans Serif", 11);
    window.setStayOnTop(true);
    // Escape closes the window, as its Cancel button does.
    window.setClosesOnEscape(true);
    window.setClientSize(1016, 197);
    window.setLeft(3);
    window.setTop(80);
    differencesImage.setBounds(0, 28, 1009, 169);
    cancelButton.setBounds(0, 0, 89, 25);
    cancelButton.setCaption("Cancel");
    cancelButton.onClick = [this] { onCancel(); };
    window.onActivate = [this] { onActivated(); };
    window.hide();
}

void DifferencesWindow::onActivated() {
    window.setTop(mainWindow_.top() + PlacementBelowMainTop - Form4Height);
    toolkit::Canvas& canvas = differencesImage.canvas();
    clearDifferencesImage(canvas, differencesImage.width(), differencesImage.height());
    window.setLeft(mainWindow_.left());
    {
        toolkit::BusyCursor busy;
        const DifferenceGrid grid = computeDifferenceGrid(state_);
        drawDifferences(canvas, differencesImage.width(), differencesImage.height(), Form4Width,
                        state_, grid);
    }
    differencesImage.refresh();
}

void DifferencesWindow::onCancel() {
    window.close();
}

} // namespace vortela
