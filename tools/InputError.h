#pragma once

#include <stdexcept>
#include <string>

namespace vortela::tools {

/// A table that cannot be read, or that holds something the conversion needs and cannot use.
/// The text names the file, and the line when there is one ("file:line: what").
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Error located at a line (1-based) of source: "source:line: what".
InputError inputErrorAt(const std::string& source, int line, const std::string& what);

} // namespace vortela::tools
