/*
 * Picks the one folder a command reads its data files from and builds the paths inside it. A
 * folder the user named, by option or else by variable, is taken without looking inside. Otherwise
 * the working, build and installed folders are tried in that order for one that holds every needed
 * file. An empty path stands for the working folder throughout, and dataFilePath turns it into
 * bare names.
 */
#include "cli/DataFolder.h"

#include "data/DataLocation.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace vortela::cli {

namespace {

bool existsNow(const std::string& path) {
    // The error_code overload keeps a failed lookup from throwing; such a file counts as absent.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

} // namespace

std::optional<std::filesystem::path>
buildTreeDataFolder(const std::filesystem::path& programFolder) {
    // The qualifier reaches the function of the enclosing namespace; a bare name would find this
    // one again and recurse without end.
    return vortela::buildTreeDataFolder(programFolder);
}

std::filesystem::path chooseDataFolder(const DataFolderPlaces& places,
                                       std::span<const std::string> neededFiles,
                                       const FileExists& exists) {
    const auto holds = [&](const std::filesystem::path& folder, const std::string& name) {
        const std::string path = dataFilePath(folder, name);
        return exists ? exists(path) : existsNow(path);
    };
    const auto holdsAll = [&](const std::filesystem::path& folder) {
        return std::all_of(neededFiles.begin(), neededFiles.end(),
                           [&](const std::string& name) { return holds(folder, name); });
    };
    if (places.option) {
        return *places.option;
    }
    if (places.variable) {
        return *places.variable;
    }
    // An empty list of needed files passes here at once, giving the working folder.
    if (holdsAll({})) {
        return {};
    }
    if (places.built && holdsAll(*places.built)) {
        return *places.built;
    }
    if (holdsAll(places.installed)) {
        return places.installed;
    }
    // The first file found in none of the places is the one the error names; later ones are not
    // looked at.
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
