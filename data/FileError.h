#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vortela {

/// A file that cannot be read as its format says. The text names the file and what is wrong,
/// e.g. "sasaki.an: record for FE cut short at byte 1234".
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the whole regular file at path into a stream. Throws std::system_error carrying the
/// platform's text prefixed by displayName ("brcow.an: No such file or directory"), also for
/// a directory, and FileFormatError for anything else that is not a regular file, such as a
/// named pipe ("sasaki.an: not a regular file"); such a file is never waited on.
std::istringstream openForReading(const std::string& path, const std::string& displayName);

/// The bytes of the whole regular file at path, read as openForReading reads them and straight
/// into the buffer given back. Throws as openForReading.
std::vector<unsigned char> readWholeFile(const std::string& path, const std::string& displayName);

/// Reads the regular file at path as openForReading does, but hands its bytes to block a piece
/// at a time instead of keeping them; opened learns the file's size first. Throws as
/// openForReading, and whatever the callbacks throw.
void readInBlocks(const std::string& path, const std::string& displayName,
                  const std::function<void(std::uint64_t size)>& opened,
                  const std::function<void(std::string_view bytes)>& block);

} // namespace vortela
