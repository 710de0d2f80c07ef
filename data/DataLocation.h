#pragma once

#include <filesystem>

namespace vortela {

/// The folder holding the running program's executable (from /proc/self/exe); empty when it
/// cannot be told.
std::filesystem::path runningProgramFolder();

/// The data folder of an installed program: runningProgramFolder()/"../share/vortela".
std::filesystem::path installedDataFolder();

} // namespace vortela
