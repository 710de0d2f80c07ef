#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vortela::cli {

/// Where the data files may be, in the order they are tried.
struct DataFolderPlaces {
    std::optional<std::filesystem::path> option;   // --data DIR
    std::optional<std::filesystem::path> variable; // VORTELA_DATA_DIR, when set and not empty
    std::filesystem::path installed;               // the installed data folder
};

/// The folder to read the data files from: --data, else VORTELA_DATA_DIR, else the working
/// directory (given back as an empty path, so files keep their bare names) when it holds
/// every needed file, else the installed folder. Throws std::runtime_error naming the file and
/// the folders looked in when the working directory and the installed folder both lack a
/// needed file.
std::filesystem::path chooseDataFolder(const DataFolderPlaces& places,
                                       std::span<const std::string> neededFiles);

/// A data file's path in a chosen folder; its bare name for the working directory.
std::string dataFilePath(const std::filesystem::path& folder, const std::string& name);

} // namespace vortela::cli
