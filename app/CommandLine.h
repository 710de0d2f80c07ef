#pragma once

#include <optional>
#include <ostream>

namespace vortela {

/// Answers --help and --version on out without opening a window (and without a display);
/// returns the exit status then. Returns nothing for any other arguments, which go on to the
/// window toolkit (it takes options of its own, such as -platform).
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out);

} // namespace vortela
