#pragma once

#include <fstream>
#include <stdexcept>
#include <string>

namespace vortela {

/// A file that cannot be read as its format says. The text names the file and what is wrong,
/// e.g. "sasaki.an: record for FE cut short at byte 1234".
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Opens path for binary reading. Throws std::system_error carrying the platform's text
/// prefixed by displayName ("brcow.an: No such file or directory"), also for a directory.
std::ifstream openForReading(const std::string& path, const std::string& displayName);

} // namespace vortela
