// vortela-data: turns the public DABAX, Henke and Chantler tables, and the Cromer-Liberman
// calculation, into the data files the program reads.

#include "tools/DataFiles.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Usage =
    "usage: vortela-data --dabax DIR --henke DIR --chantler DIR --out DIR\n";

} // namespace

// Returns 0 on success or after help, 1 when the conversion throws and 2 when the command line is
// wrong, so a calling script can tell these apart. The options hold views into argv, which lasts
// as long as the program runs.
int main(int argc, char** argv) {
    std::optional<std::string_view> dabaxDir;
    std::optional<std::string_view> henkeDir;
    std::optional<std::string_view> chantlerDir;
    std::optional<std::string_view> outDir;
    // Options may come in any order, and a repeated one overwrites the earlier folder. Help ends
    // the run at once, even if folders are still lacking.
    for (int index = 1; index < argc; ++index) {
        const std::string_view option = argv[index];
        if (option == "--dabax" || option == "--henke" || option == "--chantler" ||
            option == "--out") {
            // Checked before the increment below, which steps onto the folder so that the loop
            // does not read it as an option.
            if (index + 1 == argc) {
                std::cerr << "vortela-data: " << option << " needs a folder\n" << Usage;
                return 2;
            }
            (option == "--dabax"      ? dabaxDir
             : option == "--henke"    ? henkeDir
             : option == "--chantler" ? chantlerDir
                                      : outDir) = argv[++index];
        } else if (option == "--help" || option == "-h") {
            std::cout << Usage;
            return 0;
        } else {
            std::cerr << "vortela-data: unexpected argument \"" << option << "\"\n" << Usage;
            return 2;
        }
    }
    // No folder has a default, so nothing is converted until all four are given.
    if (!dabaxDir || !henkeDir || !chantlerDir || !outDir) {
        std::cerr << "vortela-data: --dabax, --henke, --chantler and --out are all needed\n"
                  << Usage;
        return 2;
    }
    try {
        // The computed set's left-out points are told, so the build log says what the file lacks.
        for (const std::string& line :
             vortela::tools::makeDataFiles(*dabaxDir, *henkeDir, *chantlerDir, *outDir)) {
            std::cout << "vortela-data: " << line << '\n';
        }
    } catch (const std::exception& error) {
        // Messages go to the error stream, apart from the notes printed above.
        std::cerr << "vortela-data: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
