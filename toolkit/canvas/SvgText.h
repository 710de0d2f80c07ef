#pragma once

#include "toolkit/canvas/Canvas.h"

#include <string>

namespace toolkit {

/// Text as XML character data or an attribute value; the control characters XML cannot hold
/// are dropped (tab and line feed stay).
std::string xmlEscaped(const std::string& text);

/// A colour as SVG writes it: "#rrggbb", in lower case.
std::string svgColour(Colour colour);

} // namespace toolkit
