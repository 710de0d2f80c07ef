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

fs::path chooseDataFolder(const fs::path& workingDirectory, const fs::path& installedFolder) {
    if (holdsDataFiles(workingDirectory) || installedFolder.empty() ||
        !holdsDataFiles(installedFolder)) {
        return workingDirectory;
    }
    return installedFolder;
}

} // namespace vortela
