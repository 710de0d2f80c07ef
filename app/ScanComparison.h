#pragma once

#include "scan/ScanComparison.h"
#include "toolkit/services/FileDialogs.h"

#include <vector>

namespace vortela {

/// The dialog that chooses a scan to compare the selected element with.
inline constexpr const char* ScanDialogTitle = "Open a scan";
/// The dialog writes each description's patterns after it.
inline const std::vector<toolkit::FileFilter> ScanFileFilters = {
    {"XDI scans", "*.xdi"},
    {"Text columns", "*.txt;*.dat;*.csv"},
    {"All files", "*"},
};

} // namespace vortela
