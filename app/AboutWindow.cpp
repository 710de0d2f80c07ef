#include "app/AboutWindow.h"

#include "plot/Palette.h"

#include <string>
#include <vector>

namespace vortela {

namespace {

const std::vector<std::string> AboutLines = {
    std::string(32, ' ') + "VORTELA",
    "",
    "Program to display the anomalous scattering factors",
    "                         according to DABAX",
    " (Data Base for X-Rays Project, ILL Grenoble, France) ",
    std::string(24, ' '),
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
