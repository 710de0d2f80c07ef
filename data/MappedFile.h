#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace vortela {

/// A whole file mapped read-only into memory: the factor file and the edge table are searched
/// in place, without a copy, so a lookup touches only the pages it reads.
class MappedFile {
public:
    /// Maps the file at path. Throws std::system_error carrying the platform's text prefixed
    /// by displayName ("data/sasaki.an: No such file or directory"), also for a folder, and
    /// FileFormatError for any other file that is not a regular one, such as a named pipe
    /// ("data/sasaki.an: not a regular file"), which is never waited on.
    MappedFile(const std::string& path, const std::string& displayName);
    /// The same, the messages naming the file by its path.
    explicit MappedFile(const std::string& path) : MappedFile(path, path) {}
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const unsigned char> bytes() const {
        return {static_cast<const unsigned char*>(address_), size_};
    }

private:
    void* address_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace vortela
