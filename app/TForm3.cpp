/*
 * Builds the About window with its fixed text and keeps it hidden until the main window's About
 * command shows it. OK closes the form, while the object stays in being.
 */
#include "app/TForm3.h"

#include "plot/Palette.h"

#include <string>
#include <vector>

namespace vortela {

namespace {

// The leading spaces set the indentation, so they count as part of the text.
const std::vector<std::string> AboutLines = {
    std::string(32, ' ') + "VORTELA",
    "",
    "Program to display the anomalous scattering factors",
    "                         according to DABAX",
    " (Data Base for X-Rays Project, ILL Grenoble, France) ",
    std::string(24, ' '),
};

} // namespace

TForm3::TForm3() : Memo1(Form3.client()), BitBtn1(Form3.client()) {
    Form3.setCaption("About VORTELA");
    Form3.setColour(palette::WindowGrey);
    Form3.setDefaultFont("MS Sans Serif", 11);
    Form3.setCentredOnFirstShow(true);
    // An outer size of 291 x 204 with the usual frame leaves this client area.
    Form3.setClientSize(283, 177);
    Memo1.setBounds(8, 8, 265, 121);
    Memo1.setLines(AboutLines);
    BitBtn1.setBounds(96, 136, 75, 25);
    BitBtn1.setCaption("OK");
    // Captures this object, which therefore must stay where it was built.
    BitBtn1.onClick = [this] { sortie(); };
    Form3.hide();
}

void TForm3::sortie() { Form3.close(); }

} // namespace vortela
