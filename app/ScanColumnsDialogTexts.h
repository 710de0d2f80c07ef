#pragma once

#include <string>
#include <vector>

namespace vortela {

// Texts of the "Scan columns" dialog, exactly as the user sees them.

inline constexpr const char* ScanColumnsCaption = "Scan columns";
inline constexpr const char* I0Caption = "i0 (the incident beam):";
inline constexpr const char* SignalKindCaption = "Signal";
// In the order of SignalKind.
inline const std::vector<std::string> SignalKindItems = {
    "Transmission: ln(i0 / itrans)",
    "Fluorescence: sum of ifluor / i0",
    "Absorption: a ready μ column",
};
inline constexpr const char* SignalColumnsCaption = "Signal column (fluorescence: one or more):";
inline constexpr const char* ScanColumnsOkCaption = "OK";
inline constexpr const char* ScanColumnsCancelCaption = "Cancel";

inline std::string scanColumnsPrompt(const std::string& fileName) {
    return "The columns of " + fileName + " do not say which signal to use; choose them.";
}

} // namespace vortela
