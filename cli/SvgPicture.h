#pragma once

#include "cli/Arguments.h"
#include "data/ProgramState.h"

#include <string>

namespace vortela::cli {

/// The main diagram of the state as an SVG document of the request's size, drawn by the
/// window's own drawing code: each curve's lines and markers in one group of one style, no
/// marker repeated where a later one covers it, and the picture equal to the PNG's when
/// rasterised at its size, give or take the rasteriser's smoothing.
std::string svgPicture(const Request& request, const ProgramState& state);

} // namespace vortela::cli
