// vortela-cli: values, tables, edges and pictures of the anomalous scattering factors from
// the command line. The number commands use the data and query layers alone, so this program
// starts without the window toolkit; pictures come from a second program that has it.
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/PictureProgram.h"
#include "cli/ScanCommand.h"
#include "data/DataLocation.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#ifndef VORTELA_VERSION
#error "VORTELA_VERSION must name the program's version"
#endif

namespace {

int fail(const std::string& message, int exitCode) {
    const std::string line = vortela::cli::messageLine(message);
    std::fwrite(line.data(), 1, line.size(), stderr);
    return exitCode;
}

int print(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return fail("the results could not be written to standard output",
                    vortela::cli::ExitBadInput);
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vortela::cli;
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = parseArguments(arguments);
    if (const auto* error = std::get_if<ArgumentError>(&parsed)) {
        return fail(error->message, error->exitCode);
    }
    const Request& request = std::get<Request>(parsed);
    if (request.command == Command::Help) {
        if (request.showVersion) {
            return print("vortela-cli " VORTELA_VERSION "\n");
        }
        return print(request.helpFor ? commandHelpText(*request.helpFor) : helpText());
    }
    // What the scan's reader passed over is shown also when the scan cannot be used.
    std::vector<std::string> scanWarnings;
    try {
        DataFolderPlaces places;
        if (request.dataFolder) {
            places.option = *request.dataFolder;
        }
        if (const char* variable = std::getenv("VORTELA_DATA_DIR"); variable && *variable) {
            places.variable = variable;
        }
        // Where the program lies is only asked when neither the user nor the environment
        // named the folder.
        if (!places.option && !places.variable) {
            places.built = buildTreeDataFolder(vortela::runningProgramFolder());
            places.installed = vortela::installedDataFolder();
        }
        const auto folder = chooseDataFolder(places, neededDataFiles(request));
        if (request.scanFile && request.command != Command::Plot) {
            const std::string output = runScanCommand(request, folder, scanWarnings);
            showWarnings(scanWarnings);
            return print(output);
        }
        if (request.command != Command::Plot) {
            // Rows go out as they are made, through stdio's buffer: setting up the C++ streams
            // would cost more than a short answer.
            bool written = true;
            std::vector<std::string> warnings;
            runNumberCommand(
                request, folder,
                [&written](std::string_view piece) {
                    written = written &&
                              std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
                },
                &warnings);
            if (!written || std::fflush(stdout) != 0) {
                return fail("the results could not be written to standard output", ExitBadInput);
            }
            showWarnings(warnings);
            return EXIT_SUCCESS;
        }
        checkPlotRequest(request, folder);
        const auto program = findPictureProgram(vortela::runningProgramFolder());
        if (!program) {
            return fail(std::string(PictureProgramName) +
                            " was not found beside vortela-cli "
                            "nor in ../libexec/vortela; it draws the pictures of plot",
                        ExitBadInput);
        }
        // The user's --data is the folder chosen, and already among the arguments.
        return runPictureProgram(*program, arguments,
                                 request.dataFolder ? std::nullopt : std::optional(folder));
    } catch (const std::exception& e) {
        showWarnings(scanWarnings);
        return fail(e.what(), ExitBadInput);
    }
}
