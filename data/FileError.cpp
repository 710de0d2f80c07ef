/*
 * Reads whole regular files through POSIX descriptors and turns each failed system call into an
 * exception that carries the display name. Both whole-file readers run on one block loop, which
 * opens the path, checks the type of what it opened, reports the size and then passes on bytes
 * until the end. They differ only in the container their two callbacks fill.
 */
#include "data/FileError.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortela {

namespace {

// An error number of 0 would read as success in the exception's text, so EIO stands in for it.
[[noreturn]] void throwSystemError(int error, const std::string& displayName) {
    throw std::system_error(error != 0 ? error : EIO, std::generic_category(), displayName);
}

/// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { ::close(descriptor_); }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

void readInBlocks(const std::string& path, const std::string& displayName,
                  const std::function<void(std::uint64_t size)>& opened,
                  const std::function<void(std::string_view bytes)>& block) {
    // Without blocking: opening a named pipe for reading would otherwise wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        throwSystemError(errno, displayName);
    }
    const Descriptor file(descriptor);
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
    // The size only helps the callbacks reserve memory. The loop below reads until end of file, so
    // a file that grows or shrinks meanwhile still gives the bytes actually read.
    opened(static_cast<std::uint64_t>(status.st_size));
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
        // The view points into buffer, which the next read overwrites, so a callback must copy
        // what it keeps.
        block(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
}

std::istringstream openForReading(const std::string& path, const std::string& displayName) {
    std::string content;
    readInBlocks(
        path, displayName,
        [&](std::uint64_t size) { content.reserve(static_cast<std::size_t>(size)); },
        [&](std::string_view bytes) { content.append(bytes); });
    return std::istringstream(std::move(content), std::ios::in | std::ios::binary);
}

std::vector<unsigned char> readWholeFile(const std::string& path, const std::string& displayName) {
    std::vector<unsigned char> bytes;
    readInBlocks(
        path, displayName,
        [&](std::uint64_t size) { bytes.reserve(static_cast<std::size_t>(size)); },
        [&](std::string_view block) {
            // Taken before the resize, as the old size is where the block goes: a second block
            // after 65536 bytes lands at offset 65536.
            const std::size_t at = bytes.size();
            bytes.resize(at + block.size());
            std::memcpy(bytes.data() + at, block.data(), block.size());
        });
    return bytes;
}

} // namespace vortela
