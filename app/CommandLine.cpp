/*
 * Answers the options that need no window, and moves the program into the per-user folder when
 * asked. answerCommandLine and asksForUserFolder each scan the arguments on their own and leave
 * them unchanged, while enterUserFolder changes the working directory of the whole process, so
 * relative paths used afterwards resolve there. A folder that cannot be made or entered is
 * reported as text, not passed on as an exception.
 */
#include "app/CommandLine.h"

#include "data/DataLocation.h"
#include "query/ResultsLocation.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#ifndef VORTELA_VERSION
#error "VORTELA_VERSION must name the program's version"
#endif

namespace vortela {

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        // The first of these options found decides: with --help --version only the help text is
        // printed. Arguments that match neither are passed over, so nullopt comes back only after
        // the whole list has been read.
        if (argument == "--version") {
            out << "vortela " << VORTELA_VERSION << '\n';
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            out << "Usage: vortela [--help | --version | --user-folder]\n"
                   "Shows the X-ray anomalous scattering factors f' and f'' of one or two\n"
                   "elements against photon energy, in a window.\n"
                   "\n"
                   "  --help         show this text and exit\n"
                   "  --version      show the version and exit\n"
                   "  --user-folder  work in "
                << perUserResultsFolder().string()
                << " (made when missing),\n"
                   "                 as the desktop menu starts the window\n"
                   "\n"
                   "The data files (brcow.an, sasaki.an, henke.an, crolib.an, chantler.an and\n"
                   "wedges.txt) are read from the working directory when it holds them, else,\n"
                   "for a program in its build tree, from the build's data folder, else from\n"
                << installedDataFolder().string()
                << ".\n"
                   "The results file ano.out is written in the working directory, or in\n"
                << perUserResultsFolder().string()
                << " when that cannot be written.\n"
                   "For values, tables, edges and pictures from scripts: vortela-cli --help.\n";
            return 0;
        }
    }
    return std::nullopt;
}

bool asksForUserFolder(int argc, const char* const* argv) {
    for (int k = 1; k < argc; ++k) {
        if (std::string_view(argv[k]) == "--user-folder") {
            return true;
        }
    }
    return false;
}

void enterUserFolder(std::ostream& err) {
    const std::filesystem::path folder = perUserResultsFolder();
    if (folder.empty()) {
        err << "vortela: no per-user folder (HOME is not set); working in the current folder\n";
        return;
    }
    // Making and entering the folder can both throw. Since current_path is the last step, a
    // failure in either leaves the working directory as it was.
    try {
        makeUserFolder(folder);
        std::filesystem::current_path(folder);
    } catch (const std::exception& error) {
        err << "vortela: " << error.what() << "; working in the current folder\n";
    }
}

} // namespace vortela
