#pragma once

#include <stdexcept>
#include <string>

namespace vortela {

/// What kind of fault stopped a scan from being read or turned into factors.
enum class ScanErrorKind {
    Unreadable,      // the file breaks its format
    AmbiguousSignal, // the columns do not say which signal to use; the user must choose
    Unusable,        // the file reads but its scan cannot give factors (too short, no edge, ...)
};

/// A scan that cannot be used. The text is one line naming the file, the line where it applies
/// and what is wrong: "bad_15.xdi: line 29: column 2 holds \"nan\", not a finite number".
class ScanError : public std::runtime_error {
public:
    ScanError(ScanErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    ScanErrorKind kind() const { return kind_; }

private:
    ScanErrorKind kind_;
};

} // namespace vortela
