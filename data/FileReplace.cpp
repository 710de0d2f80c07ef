#include "data/FileReplace.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortela {

namespace {

[[noreturn]] void throwForFile(int error, const std::string& path) {
    throw std::system_error(error, std::generic_category(), path);
}

/// Creates a new file next to target for writing, under a name no other file has, and returns
/// its descriptor. The mode is that of any new file, so the renamed file looks like one
/// written in place; replaceFile gives it the mode of the file it replaces.
int createTemporaryBeside(const std::filesystem::path& target, std::string& temporaryPath) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string stem = "." + target.filename().string() + "." + std::to_string(getpid());
    for (int attempt = 0;; ++attempt) {
        temporaryPath = (folder / (stem + "." + std::to_string(attempt) + ".tmp")).string();
        const int descriptor =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST || attempt == 99) {
            return descriptor;
        }
    }
}

/// Writes all of content, going on after partial writes and interruptions; errno on failure.
bool writeAll(int descriptor, const std::string& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count =
            ::write(descriptor, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

void replaceFile(const std::string& path, const std::string& content) {
    std::string temporaryPath;
    const int descriptor = createTemporaryBeside(path, temporaryPath);
    if (descriptor < 0) {
        throwForFile(errno, path);
    }
    const auto fail = [&](int error) {
        ::unlink(temporaryPath.c_str());
        throwForFile(error, path);
    };
    // A file the user kept private stays private: the new one takes the old one's mode.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(descriptor, old.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(descriptor);
        fail(error);
    }
    // The data reach the disk before the rename, so a crash leaves the old file or the new.
    if (!writeAll(descriptor, content) || ::fsync(descriptor) != 0) {
        const int error = errno;
        ::close(descriptor);
        fail(error);
    }
    if (::close(descriptor) != 0) {
        fail(errno);
    }
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        fail(errno);
    }
}

} // namespace vortela
