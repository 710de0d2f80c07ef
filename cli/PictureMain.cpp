// vortela-cli-plot: draws the main diagram of vortela-cli's plot command into a PNG, SVG or PDF
// file, with the window's drawing code and no display. vortela-cli starts it with the plot's
// arguments once it has checked them.
#include "cli/Arguments.h"
#include "cli/PictureDrawing.h"

#include <QApplication>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

int fail(const std::string& message, int exitCode) {
    const std::string line = vortela::cli::messageLine(message);
    std::fwrite(line.data(), 1, line.size(), stderr);
    return exitCode;
}

// The program reports its own errors in one line; the toolkit's notices are not for the user.
void dropToolkitMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv) {
    using namespace vortela::cli;
    // Under a file-size limit (ulimit -f) a write past it would end the program with SIGXFSZ
    // and leave the temporary picture behind; ignored, the write fails with "File too large"
    // and is reported, and the temporary file removed, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Read before the toolkit sees the arguments, as vortela-cli read them.
    const std::vector<std::string> texts(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    const auto parsed = parseArguments(arguments);
    if (const auto* error = std::get_if<ArgumentError>(&parsed)) {
        return fail(error->message, error->exitCode);
    }
    const Request& request = std::get<Request>(parsed);
    if (request.command != Command::Plot) {
        return fail("vortela-cli-plot draws pictures only: use vortela-cli plot", ExitBadUsage);
    }

    // No display is needed: without a platform of the caller's choosing, draw off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(dropToolkitMessages);
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication application(toolkitArgc, toolkitArgv);
    // What the scan's reader passed over is shown also when the scan cannot be used.
    std::vector<std::string> scanWarnings;
    try {
        writePicture(request, request.dataFolder.value_or(std::string()), scanWarnings);
    } catch (const std::exception& e) {
        showWarnings(scanWarnings);
        return fail(e.what(), ExitBadInput);
    }
    showWarnings(scanWarnings);
    return 0;
}
