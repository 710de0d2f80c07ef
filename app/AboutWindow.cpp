#include "app/AboutWindow.h"

#include "plot/Palette.h"

#include <string>
#include <vector>

#ifndef VORTELA_VERSION
#error "VORTELA_VERSION must name the program's version"
#endif

namespace vortela {

namespace {

// The program's name and version, then the sources of its values: the DABAX tables it was
// first written for, and the sets added since.
const std::vector<std::string> AboutLines = {
    std::string(28, ' ') + "VORTELA " + VORTELA_VERSION,
    "",
    "Program to display the anomalous scattering factors",
    "                         according to DABAX",
    " (Data Base for X-Rays Project, ILL Grenoble, France) ",
    "     Henke, Gullikson and Davis (CXRO, 1993),",
    "         Chantler (NIST FFAST, 1995 and 2000)",
    "  and Cromer and Liberman (1981), computed by gemmi",
};

} // namespace

AboutWindow::AboutWindow() : aboutMemo(window.client()), okButton(window.client()) {
    window.setCaption("About VORTELA");
    window.setColour(palette::WindowGrey);
    window.setDefaultFont("MS Sans Serif", 11);
    window.setCentredOnFirstShow(true);
    // An outer size of 291 x 204 with the usual frame leaves this client area.
    window.setClientSize(283, 177);
    aboutMemo.setBounds(8, 8, 265, 121);
    aboutMemo.setLines(AboutLines);
    okButton.setBounds(96, 136, 75, 25);
    okButton.makeOkButton();
    okButton.onClick = [this] { onOk(); };
    window.hide();
}

void AboutWindow::onOk() {
    window.close();
}

} // namespace vortela
