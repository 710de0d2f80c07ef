#pragma once

#include <string>

namespace vortela {

/// value in fixed-point notation with exactly `decimals` digits after the point, right-aligned
/// in a field of at least `width` characters (blanks on the left, never cut). Independent of
/// the process locale. Non-finite values are written as "NAN", "INF" or "-INF".
std::string formatFixed(double value, int width, int decimals);

/// The shortest text that reads back as the same single-precision number, the precision the
/// data files hold: "7112.05", "-9.9647", "1e-05", "inf". Independent of the locale.
std::string formatSingle(double value);

/// value for a message: with `decimals` digits after the point while that stays short (below
/// a thousand million in size), else the shortest text that reads back as the same number
/// ("-1e+308"), so a typed extreme never fills a message with hundreds of digits.
std::string formatForMessage(double value, int decimals);

/// The shortest text that reads back as the same number, in fixed notation from 0.0001 to
/// below a thousand million in size ("100000", "6000.5"), else in scientific ("1e+308").
std::string formatShortest(double value);

} // namespace vortela
