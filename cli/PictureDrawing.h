#pragma once

#include "cli/Arguments.h"
#include "data/ProgramState.h"

#include <QImage>

#include <filesystem>

namespace vortela::cli {

/// The program state after loading a plot's elements from `folder` exactly as the window's
/// Draw loads them, with the energy window of --energy-range when given. Throws with a
/// one-line text when the load stops or fails.
ProgramState loadPlotState(const Request& request, const std::filesystem::path& folder);

/// The main diagram of the state on a bitmap of the request's size, drawn by the window's own
/// drawing code.
QImage drawDiagramBitmap(const Request& request, const ProgramState& state);

/// Loads the plot's elements and writes the picture to request.outFile as PNG, SVG or PDF.
/// Throws std::runtime_error naming the file when it cannot be written.
void writePicture(const Request& request, const std::filesystem::path& folder);

} // namespace vortela::cli
