#pragma once

#include "cli/Arguments.h"
#include "data/ProgramState.h"
#include "plot/FigureDescription.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vortela::cli {

/// The program state after loading a plot's elements from `folder` exactly as the window's
/// Draw loads them, with the energy window of --energy-range when given; with --scan, the
/// element compared with its scan as the window compares it, the reader's warnings about the
/// scan in warnings (also when it cannot be used). Throws with a one-line text naming the file
/// when the scan or the load fails.
ProgramState loadPlotState(const Request& request, const std::filesystem::path& folder,
                           std::vector<std::string>& warnings);

/// The curves a paper figure draws: per data set of the request (in order), each element's
/// tabulated points and edges as the window's Draw loads them; with --scan, the element's table
/// and then its scan. Throws as loadPlotState does.
std::vector<FigureSeries> loadFigureSeries(const Request& request,
                                           const std::filesystem::path& folder,
                                           std::vector<std::string>& warnings);

/// The size, font and axes the request asks of a paper figure.
FigureOptions figureOptionsOf(const Request& request);

} // namespace vortela::cli
