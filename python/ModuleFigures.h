#pragma once

#include "cli/Arguments.h"
#include "plot/FigureDescription.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The module's figures, in plain C++: a call becomes the command line's plot arguments, checked
// by the same parser, so that vortela.plot and vortela-cli plot draw the same file.
namespace vortela::python {

/// What a call to plot or figure_data asks, before any check.
struct FigureCall {
    std::vector<int> elements; // atomic numbers
    std::string outFile;       // plot's file; figure_data draws none
    std::string style = "window";
    std::vector<std::string> dataSets; // none: the default set
    std::optional<std::pair<double, double>> energyRange;
    std::optional<std::string> scan;
    std::optional<std::string> size;
    std::optional<long long> dpi;
    std::optional<double> fontSize;
    bool wavelengthAxis = false;
    bool markers = false;
};

/// The vortela-cli plot arguments of the call (after the program name).
std::vector<std::string> figureArguments(const FigureCall& call);

/// The call read and checked as vortela-cli reads its arguments. Throws ArgumentError with the
/// command line's text for anything it refuses.
cli::Request figureRequestOf(const std::vector<std::string>& arguments);

/// Checks that each data set of the request holds its elements (NotHeldError otherwise) and
/// that an energy range meets their tables (ArgumentError), as vortela-cli checks a plot.
void checkFigureRequest(const cli::Request& request, const std::filesystem::path& folder);

/// The paper figure of the request, from the data files in folder; the scan reader's warnings
/// in warnings. Throws ArgumentError for a scan that cannot be drawn beside its element.
FigureDescription figureOfRequest(const cli::Request& request, const std::filesystem::path& folder,
                                  std::vector<std::string>& warnings);

/// The picture program as installed with the module (`relativeFolder` from the module's
/// folder) or beside the build tree's module; none when neither holds it.
std::optional<std::filesystem::path>
findModulePictureProgram(const std::filesystem::path& moduleFolder,
                         const std::filesystem::path& relativeFolder);

/// Draws the request's picture with the picture program, the data from folder. Throws
/// std::runtime_error with the program's exit status when it fails; its message is on
/// standard error.
void drawFigureFile(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder);

} // namespace vortela::python
