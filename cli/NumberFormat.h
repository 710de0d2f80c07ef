#pragma once

#include "data/Real.h"

#include <string>

namespace vortela::cli {

/// The shortest text that reads back as the same single-precision number, the precision the
/// data files hold: "7112.05", "-9.9647", "1e-05". Independent of the locale.
std::string formatNumber(Real value);

} // namespace vortela::cli
