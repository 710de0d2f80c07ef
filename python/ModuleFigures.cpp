/*
 * Turns a plotting call into command-line plot arguments and puts them through the command line's
 * own parser, checks and loaders. A FigureCall becomes an argument list, which figureRequestOf
 * parses into a cli::Request; that request feeds both the data checks and the figure built in
 * memory, while drawFigureFile hands an argument list to a separate program. Parser and plot-check
 * refusals are rethrown as ArgumentError. No state is kept between calls.
 */
#include "python/ModuleFigures.h"

#include "cli/Commands.h"
#include "cli/FactorValues.h"
#include "cli/PictureProgram.h"
#include "cli/PlotState.h"
#include "python/ModuleAnswers.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include <unistd.h>

namespace vortela::python {

namespace {

// A number as the command line reads it back unchanged: the shortest text of the double.
std::string numberText(double value) {
    // Seventeen significant digits bring any finite double back exactly, at the cost of longer
    // text: 0.1 becomes 0.10000000000000001.
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The views borrow the characters of texts, so texts must outlive them and stay unmodified.
std::vector<std::string_view> viewsOf(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

} // namespace

std::vector<std::string> figureArguments(const FigureCall& call) {
    std::vector<std::string> arguments{"plot"};
    for (int z : call.elements) {
        arguments.push_back(std::to_string(z));
    }
    // figure_data writes no file; the name only settles the format the parser checks.
    arguments.insert(arguments.end(), {"--out", call.outFile.empty() ? "figure.svg" : call.outFile,
                                       "--style", call.style});
    if (!call.dataSets.empty()) {
        std::string list;
        for (const std::string& name : call.dataSets) {
            list += (list.empty() ? "" : ",") + name;
        }
        arguments.insert(arguments.end(), {"--data-set", list});
    }
    // An unset optional adds no flag, which leaves the choice to the parser. A range from 1000 to
    // 2000.5 travels as one argument, 1000:2000.5.
    if (call.energyRange) {
        arguments.insert(arguments.end(),
                         {"--energy-range", numberText(call.energyRange->first) + ":" +
                                                numberText(call.energyRange->second)});
    }
    if (call.scan) {
        arguments.insert(arguments.end(), {"--scan", *call.scan});
    }
    if (call.size) {
        arguments.insert(arguments.end(), {"--size", *call.size});
    }
    if (call.dpi) {
        arguments.insert(arguments.end(), {"--dpi", std::to_string(*call.dpi)});
    }
    if (call.fontSize) {
        arguments.insert(arguments.end(), {"--font-size", numberText(*call.fontSize)});
    }
    if (call.wavelengthAxis) {
        arguments.emplace_back("--wavelength-axis");
    }
    if (call.markers) {
        arguments.emplace_back("--markers");
    }
    return arguments;
}

cli::Request figureRequestOf(const std::vector<std::string>& arguments) {
    const auto views = viewsOf(arguments);
    auto parsed = cli::parseArguments(views);
    // A refusal comes back as a value, not an exception, so it has to be handled before std::get
    // asks for the Request.
    if (const auto* error = std::get_if<cli::ArgumentError>(&parsed)) {
        throw ArgumentError(error->message);
    }
    return std::get<cli::Request>(parsed);
}

void checkFigureRequest(const cli::Request& request, const std::filesystem::path& folder) {
    const std::vector<DataSet> dataSets =
        request.dataSets.empty() ? std::vector<DataSet>{request.dataSet} : request.dataSets;
    for (const DataSet dataSet : dataSets) {
        for (int z : request.elements) {
            loadElementCurve(folder, dataSet, z, false); // NotHeldError for a missing element
        }
        // Each pass checks a copy narrowed to one data set, so the energy range is judged against
        // every set separately and the caller's request stays whole.
        cli::Request one = request;
        one.dataSet = dataSet;
        one.dataSets.clear();
        try {
            cli::checkPlotRequest(one, folder);
        } catch (const cli::InputError& e) {
            throw ArgumentError(e.what());
        }
    }
}

FigureDescription figureOfRequest(const cli::Request& request, const std::filesystem::path& folder,
                                  std::vector<std::string>& warnings) {
    std::vector<FigureSeries> series;
    try {
        series = cli::loadFigureSeries(request, folder, warnings);
    } catch (const std::system_error&) {
        // std::system_error derives from std::runtime_error, so this handler must come first;
        // otherwise a system failure would be reported as a bad argument.
        throw;
    } catch (const std::runtime_error& e) {
        // What the load refuses is the scan or an element the caller named.
        throw ArgumentError(e.what());
    }
    return describeFigure(series, cli::figureOptionsOf(request));
}

std::optional<std::filesystem::path>
findModulePictureProgram(const std::filesystem::path& moduleFolder,
                         const std::filesystem::path& relativeFolder) {
    // The order matters: an installed program wins over one in the parent folder.
    for (const std::filesystem::path& candidate :
         {moduleFolder / relativeFolder / cli::PictureProgramName,
          moduleFolder / ".." / cli::PictureProgramName}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            // The path is tidied as text, without following links: /build/python/../x becomes
            // /build/x.
            return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

void drawFigureFile(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) {
    const auto views = viewsOf(arguments);
    const int status = cli::runPictureProgram(program, views, folder);
    if (status != 0) {
        throw std::runtime_error(program.filename().string() +
                                 " did not draw the picture (exit status " +
                                 std::to_string(status) + "); its message is above");
    }
}

} // namespace vortela::python
