#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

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

} // namespace vortela
