#pragma once

#include <filesystem>

namespace vortela {

/// The folder holding the running program's executable (from /proc/self/exe); empty when it
/// cannot be told.
std::filesystem::path runningProgramFolder();

/// The data folder of an installed program: runningProgramFolder()/"../share/vortela",
/// normalised (e.g. /usr/share/vortela for /usr/bin/vortela); empty when the program's folder
/// cannot be told.
std::filesystem::path installedDataFolder();

/// True when folder holds at least one of the files the program reads (the factor files and
/// the edge table).
bool holdsDataFiles(const std::filesystem::path& folder);

/// Where the program reads its data files from: the working directory when it holds any of
/// them (so a checkout's build/data or a folder of the user's own files works as always),
/// else the installed folder when that holds any, else the working directory again, so that
/// the warnings about missing files name the bare files as before.
std::filesystem::path chooseDataFolder(const std::filesystem::path& workingDirectory,
                                       const std::filesystem::path& installedFolder);

} // namespace vortela
