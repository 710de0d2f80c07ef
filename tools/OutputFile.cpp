/*
 * Writes a file by filling a temporary next to the target and then renaming it into place. A
 * failed open, write or rename goes through one lambda, which removes the temporary and throws.
 */
#include "tools/OutputFile.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vortela::tools {

namespace {

std::string lastErrorText() {
    return errno != 0 ? std::generic_category().message(errno) : std::string("write failed");
}

} // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const auto fail = [&](const std::string& reason) {
        // A failed removal is dropped so that the first reason is the one reported.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error(path.string() + ": cannot write: " + reason);
    };
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        fail(lastErrorText());
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing flushes what is still buffered, so a full disk may show only here, before the old
    // file is replaced.
    if (!out) {
        fail(lastErrorText());
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        fail(error.message());
    }
}

} // namespace vortela::tools
