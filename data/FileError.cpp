#include "data/FileError.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vortela {

std::ifstream openForReading(const std::string& path, const std::string& displayName) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw std::system_error(EISDIR, std::generic_category(), displayName);
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), displayName);
    }
    return in;
}

} // namespace vortela
