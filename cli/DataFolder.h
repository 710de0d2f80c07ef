#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vortela::cli {

/// Where the data files may be, in the order they are tried.
struct DataFolderPlaces {
    std::optional<std::filesystem::path> option;   // --data DIR
    std::optional<std::filesystem::path> variable; // VORTELA_DATA_DIR, when set and not empty
    std::optional<std::filesystem::path> built;    // data/ beside a program in its build tree
    std::filesystem::path installed;               // the installed data folder
};

/// Whether a file is there, whatever its kind.
using FileExists = std::function<bool(const std::string& path)>;

/// The data folder of a program still in its build tree (programFolder holds the build's
/// CMakeCache.txt): programFolder/data, where the build makes the data files; none for an
/// installed program.
std::optional<std::filesystem::path>
buildTreeDataFolder(const std::filesystem::path& programFolder);

/// The folder to read the data files from: --data, else VORTELA_DATA_DIR, else the working
/// directory (given back as an empty path, so files keep their bare names) when it holds
/// every needed file, else the build tree's data folder when it does, else the installed
/// folder. A file counts as held whatever its kind, so that reading it names what is wrong
/// with it ("sasaki.an: not a regular file"). Throws std::runtime_error naming the file and
/// the folders looked in when none of them has a needed file. `exists` tells whether a file
/// is there (the file system's own answer when none is given).
std::filesystem::path chooseDataFolder(const DataFolderPlaces& places,
                                       std::span<const std::string> neededFiles,
                                       const FileExists& exists = {});

/// A data file's path in a chosen folder; its bare name for the working directory.
std::string dataFilePath(const std::filesystem::path& folder, const std::string& name);

} // namespace vortela::cli
