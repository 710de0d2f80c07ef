/*
 * Picks the folder to read data files from by listing candidate folders in order of preference and
 * probing each for known file names. File system queries report through error codes instead of
 * throwing, so a path that cannot be examined counts as holding nothing and the search moves on.
 */
#include "data/DataLocation.h"

#include <system_error>

namespace vortela {

namespace fs = std::filesystem;

fs::path runningProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

fs::path installedDataFolder() {
    const fs::path programFolder = runningProgramFolder();
    if (programFolder.empty()) {
        return {};
    }
    // Normalising works on the text alone: /usr/bin/../share/vortela becomes /usr/share/vortela
    // even if that folder does not exist.
    return (programFolder / ".." / "share" / "vortela").lexically_normal();
}

bool holdsDataFiles(const fs::path& folder) {
    for (const char* name : {"sasaki.an", "brcow.an", "wedges.txt"}) {
        std::error_code ignored;
        if (fs::exists(folder / name, ignored)) {
            return true;
        }
    }
    return false;
}

std::optional<fs::path> buildTreeDataFolder(const fs::path& programFolder) {
    std::error_code ignored;
    if (programFolder.empty() || !fs::is_regular_file(programFolder / "CMakeCache.txt", ignored)) {
        return std::nullopt;
    }
    return programFolder / "data";
}

std::vector<fs::path> dataFolderPlaces(const fs::path& workingDirectory,
                                       const std::optional<fs::path>& buildTreeFolder,
                                       const fs::path& installedFolder) {
    // The working directory goes in unconditionally and first, so this list is never empty and
    // chooseDataFolder falls back to it.
    std::vector<fs::path> places{workingDirectory};
    if (buildTreeFolder) {
        places.push_back(*buildTreeFolder);
    }
    if (!installedFolder.empty()) {
        places.push_back(installedFolder);
    }
    return places;
}

fs::path chooseDataFolder(const std::vector<fs::path>& places) {
    for (const fs::path& place : places) {
        if (holdsDataFiles(place)) {
            return place;
        }
    }
    return places.empty() ? fs::path() : places.front();
}

} // namespace vortela
