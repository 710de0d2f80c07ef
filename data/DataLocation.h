#pragma once

#include <filesystem>
#include <optional>
#include <vector>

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

/// The data folder of a program still in its build tree (programFolder holds the build's
/// CMakeCache.txt): programFolder/data, where the build makes the data files; none for an
/// installed program.
std::optional<std::filesystem::path>
buildTreeDataFolder(const std::filesystem::path& programFolder);

/// The folders the window looks for its data files in, in order: the working directory, the
/// build tree's data folder when there is one, the installed folder when it is known.
std::vector<std::filesystem::path>
dataFolderPlaces(const std::filesystem::path& workingDirectory,
                 const std::optional<std::filesystem::path>& buildTreeFolder,
                 const std::filesystem::path& installedFolder);

/// Where the program reads its data files from: the first of places that holds any of them
/// (so a checkout's build/data or a folder of the user's own files works as always), else
/// the first place, the working directory, whose missing files the warnings then name.
std::filesystem::path chooseDataFolder(const std::vector<std::filesystem::path>& places);

} // namespace vortela
