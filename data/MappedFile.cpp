/*
 * Opens a file, refuses what is not a regular one and maps the rest whole. The descriptor is
 * closed on every way out, as the mapping stays valid without it.
 */
#include "data/MappedFile.h"

#include "data/FileError.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortela {

namespace {

[[noreturn]] void fail(int error, const std::string& path) {
    throw std::system_error(error, std::generic_category(), path);
}

} // namespace

MappedFile::MappedFile(const std::string& path, const std::string& displayName) {
    // Without blocking: opening a named pipe for reading would otherwise wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        fail(errno, displayName);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        fail(error, displayName);
    }
    // Opening a folder read-only succeeds, so it has to be caught here.
    if (S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        fail(EISDIR, displayName);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw FileFormatError(displayName + ": not a regular file");
    }
    // mmap refuses a length of zero, so an empty file stays unmapped: address_ remains null,
    // bytes() is an empty span and the destructor has nothing to release.
    size_ = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    if (size_ > 0) {
        address_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (address_ == MAP_FAILED) {
            const int error = errno;
            address_ = nullptr;
            ::close(descriptor);
            fail(error, displayName);
        }
    }
    ::close(descriptor);
}

MappedFile::~MappedFile() {
    if (address_ != nullptr) {
        ::munmap(address_, size_);
    }
}

} // namespace vortela
