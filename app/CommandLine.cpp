#include "app/CommandLine.h"

#include "data/DataLocation.h"
#include "query/ResultsLocation.h"

#include <string_view>

#ifndef VORTELA_VERSION
#error "VORTELA_VERSION must name the program's version"
#endif

namespace vortela {

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument == "--version") {
            out << "vortela " << VORTELA_VERSION << '\n';
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            out << "Usage: vortela [--help | --version]\n"
                   "Shows the X-ray anomalous scattering factors f' and f'' of one or two\n"
                   "elements against photon energy, in a window.\n"
                   "\n"
                   "  --help     show this text and exit\n"
                   "  --version  show the version and exit\n"
                   "\n"
                   "The data files (brcow.an, sasaki.an, wedges.txt) are read from the working\n"
                   "directory when it holds them, else from "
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

} // namespace vortela
