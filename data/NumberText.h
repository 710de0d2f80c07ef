#pragma once

#include <string>

namespace vortela {

/// value in fixed-point notation with exactly `decimals` digits after the point, right-aligned
/// in a field of at least `width` characters (blanks on the left, never cut). Independent of
/// the process locale. Non-finite values are written as "NAN", "INF" or "-INF".
std::string formatFixed(double value, int width, int decimals);

} // namespace vortela
