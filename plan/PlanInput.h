#pragma once

#include "data/Real.h"

#include <optional>
#include <string>
#include <string_view>

namespace vortela {

/// A whole number typed by the user (blanks around it allowed, a leading + or -), read in the C
/// locale; none for anything else, including a fraction or a number too large.
std::optional<long long> readWholeNumber(std::string_view text);

/// Whether the text is a whole number, written as readWholeNumber reads one, whose size is
/// beyond what it can hold.
bool isTooLargeWholeNumber(std::string_view text);

/// A decimal number typed by the user (blanks around it allowed, a point as the separator,
/// optional sign and exponent), read in the C locale; none when it is not a finite number.
std::optional<Real> readDecimalNumber(std::string_view text);

/// The count typed for `what` (e.g. "number of anomalous atoms"); throws PlanError
/// ("The number of anomalous atoms must be a whole number: \"1.5\".") when it is not a whole
/// number (the text quoted to 60 characters), and ("The number of anomalous atoms is too large:
/// \"99999999999999999999\".") when it is one too large to hold. Whether it is above 0 is the
/// planner's check.
long long countFromText(std::string_view text, const std::string& what);

/// The offset in eV typed for `what` (e.g. "low remote's offset"); throws PlanError
/// ("The low remote's offset must be a number of eV: \"abc\".") when it is not a number.
Real offsetFromText(std::string_view text, const std::string& what);

/// value rounded to one decimal, written without a trailing ".0": 53, 1.3, -200; from a
/// thousand million up, the shortest text of the number (1e+308).
std::string compactNumber(Real value);

/// The index into EdgeNames of an edge name (K, L1, ... M2, any case); none for another text.
std::optional<int> edgeOfName(std::string_view name);

} // namespace vortela
