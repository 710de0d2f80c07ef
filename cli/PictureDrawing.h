#pragma once

#include "cli/Arguments.h"
#include "cli/PlotState.h"
#include "data/ProgramState.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace vortela::cli {

/// The main diagram of the state on a bitmap of the request's size, drawn by the window's own
/// drawing code.
QImage drawDiagramBitmap(const Request& request, const ProgramState& state);

/// Loads the plot's elements (and scan, its warnings in warnings) and writes the picture to
/// request.outFile as PNG, SVG or PDF. Throws std::runtime_error naming the file when it cannot
/// be written, and as loadPlotState does.
void writePicture(const Request& request, const std::filesystem::path& folder,
                  std::vector<std::string>& warnings);

} // namespace vortela::cli
