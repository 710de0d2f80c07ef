#include "cli/DataFolder.h"

#include "data/DataLocation.h"

#include <stdexcept>
#include <system_error>

namespace vortela::cli {

namespace {

bool holds(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ignored;
    return std::filesystem::exists(dataFilePath(folder, name), ignored);
}

bool holdsAll(const std::filesystem::path& folder, std::span<const std::string> names) {
    for (const std::string& name : names) {
        if (!holds(folder, name)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path>
buildTreeDataFolder(const std::filesystem::path& programFolder) {
    return vortela::buildTreeDataFolder(programFolder);
}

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
    if (places.built && holdsAll(*places.built, neededFiles)) {
        return *places.built;
    }
    if (holdsAll(places.installed, neededFiles)) {
        return places.installed;
    }
    for (const std::string& name : neededFiles) {
        if (!holds({}, name) && !(places.built && holds(*places.built, name)) &&
            !holds(places.installed, name)) {
            const std::string built =
                places.built ? ", in " + places.built->lexically_normal().string() : "";
            throw std::runtime_error(name + ": no such file in the working folder" + built +
                                     " nor in " + places.installed.lexically_normal().string() +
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
