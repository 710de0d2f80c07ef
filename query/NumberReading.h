#pragma once

#include <optional>
#include <string_view>

namespace vortela {

/// Reads a number typed into the query boxes: leading blanks, an optional sign, digits, an
/// optional point with more digits, an optional exponent (E or e, optional sign, at least one
/// digit). Either digit group may be empty, so a lone point reads 0, but something must follow
/// the blanks and the sign; nothing may follow the number, not even a blank. The separator is
/// always a point, whatever the locale, and the value is correctly rounded.
///
/// Returns none when the text is not such a number, and also when its magnitude is beyond the
/// range of a double ("1e999"): infinity is no number the query could divide by or show. A
/// magnitude below the smallest double ("1e-999") rounds to a zero of the number's sign, as
/// correct rounding asks; the callers refuse a zero on their own.
std::optional<double> readTypedNumber(std::string_view text);

} // namespace vortela
