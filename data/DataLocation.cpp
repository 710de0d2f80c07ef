#include "data/DataLocation.h"

#include <system_error>

namespace vortela {

std::filesystem::path runningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path installedDataFolder() {
    return runningProgramFolder() / ".." / "share" / "vortela";
}

} // namespace vortela
