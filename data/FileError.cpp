#include "data/FileError.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortela {

namespace {

[[noreturn]] void throwSystemError(int error, const std::string& displayName) {
    throw std::system_error(error != 0 ? error : EIO, std::generic_category(), displayName);
}

/// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { ::close(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

std::istringstream openForReading(const std::string& path, const std::string& displayName) {
    // Without blocking: opening a named pipe for reading would otherwise wait for a writer.
    const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        throwSystemError(errno, displayName);
    }
    const Descriptor file(opened);
    // The check is made on what was opened, so nothing can be swapped in between.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        throwSystemError(errno, displayName);
    }
    if (S_ISDIR(status.st_mode)) {
        throwSystemError(EISDIR, displayName);
    }
    if (!S_ISREG(status.st_mode)) {
        throw FileFormatError(displayName + ": not a regular file");
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwSystemError(errno, displayName);
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return std::istringstream(std::move(content), std::ios::in | std::ios::binary);
}

} // namespace vortela
