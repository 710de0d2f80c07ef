#include "app/CommandLine.h"
#include "app/Program.h"
#include "toolkit/services/Application.h"
#include "toolkit/services/DesktopIdentity.h"

#include <csignal>
#include <iostream>

namespace {

// The id of the desktop entry and icon that packaging/ installs.
constexpr const char* DesktopEntryId = "io.github.vortela.Vortela";

} // namespace

int main(int argc, char** argv) {
    // A write past a file-size limit (ulimit -f) fails with "File too large" and is reported
    // like a full disk, rather than ending the program and losing the user's work.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help and --version answer on the terminal, with no window and no display.
    if (const auto status = vortela::answerCommandLine(argc, argv, std::cout)) {
        return *status;
    }
    if (vortela::asksForUserFolder(argc, argv)) {
        vortela::enterUserFolder(std::cerr);
    }
    toolkit::Application application(argc, argv);
    toolkit::setDesktopFileName(DesktopEntryId);
    vortela::Program program;
    program.mainWindow.show();
    return application.run();
}
