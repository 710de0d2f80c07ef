#pragma once

#include <optional>
#include <ostream>

namespace vortela {

/// Answers --help and --version on out without opening a window (and without a display);
/// returns the exit status then. Returns nothing for any other arguments, which go on to the
/// window toolkit (it takes options of its own, such as -platform).
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out);

/// True when the arguments ask the window to work in the per-user folder (--user-folder), as
/// the desktop entry starts it: the results file is written there, and only there can the
/// start remove one, never a file of the user's in the folder the desktop starts from.
bool asksForUserFolder(int argc, const char* const* argv);

/// Makes the per-user folder (perUserResultsFolder) when it is missing and makes it the
/// working directory. When it cannot, says why on err and the window works where it started.
void enterUserFolder(std::ostream& err);

} // namespace vortela
