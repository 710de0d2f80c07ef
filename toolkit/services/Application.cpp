/*
 * Looks for a display in the environment, then creates the Qt application and runs its event loop.
 */
#include "toolkit/services/Application.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace toolkit {

namespace {

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

Application::Application(int& argc, char** argv) {
    // Checked before QApplication is made, because Qt aborts the process when it finds no display.
    // A variable set to an empty text counts as missing.
    if (!displayAvailable()) {
        std::fputs("VORTELA needs a display: start one with 'Xvfb :99 -noreset &' and "
                   "'export DISPLAY=:99', then run it again.\n",
                   stderr);
        std::exit(EXIT_FAILURE);
    }
    application_ = std::make_unique<QApplication>(argc, argv);
}

Application::~Application() = default;

int Application::run() {
    return QApplication::exec();
}

} // namespace toolkit
