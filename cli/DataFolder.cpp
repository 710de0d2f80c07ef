#include "cli/DataFolder.h"

#include <stdexcept>
#include <system_error>

namespace vortela::cli {

namespace {

bool holdsAll(const std::filesystem::path& folder, std::span<const std::string> names) {
    for (const std::string& name : names) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(dataFilePath(folder, name), ignored)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::filesystem::path chooseDataFolder(const DataFolderPlaces& places,
                                       std::span<const std::string> neededFiles) {
    if (places.option) {
        return *places.option;
    }
    if (places.variable) {
        return *places.variable;
    }
    if (holdsAll({}, neededFiles)) {
        return {};
    }
    if (holdsAll(places.installed, neededFiles)) {
        return places.installed;
    }
    for (const std::string& name : neededFiles) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(name, ignored) &&
            !std::filesystem::is_regular_file(places.installed / name, ignored)) {
            throw std::runtime_error(name + ": no such file in the working folder nor in " +
                                     places.installed.lexically_normal().string() +
                                     "; name the data folder with --data DIR or "
                                     "VORTELA_DATA_DIR");
        }
    }
    // Each file is somewhere, but no one folder holds them all: read from the installed one,
    // whose own message then names what it lacks.
    return places.installed;
}

std::string dataFilePath(const std::filesystem::path& folder, const std::string& name) {
    return folder.empty() ? name : (folder / name).string();
}

} // namespace vortela::cli
