#pragma once

#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/ProgramState.h"
#include "scan/ScanAnalysis.h"
#include "toolkit/services/FileDialogs.h"

#include <string>
#include <vector>

namespace vortela {

/// The dialog that chooses a scan to compare the selected element with.
inline constexpr const char* ScanDialogTitle = "Open a scan";
inline const std::vector<toolkit::FileFilter> ScanFileFilters = {
    {"XDI scans (*.xdi)", "*.xdi"},
    {"Text columns (*.txt, *.dat, *.csv)", "*.txt;*.dat;*.csv"},
    {"All files (*)", "*"},
};

/// A scan read for the window: its curve for slot 2, and what the reader passed over.
struct ScanForComparison {
    CurveSlot curve;
    std::vector<std::string> warnings;
};

/// Reads the scan at path as a scan of element z, scaled to dataSet, with the data files in
/// dataFolder; the reader's warnings are in the result. Throws ScanError naming the file when
/// the file's header names another element or the scan cannot give factors, std::system_error
/// when it cannot be read.
ScanResult readScanOfElement(const std::string& path, int z, DataSet dataSet,
                             const std::string& dataFolder);

/// Reads the scan at path for the one selected element, scaled to the data set the window
/// shows, with the data files in dataFolder. Throws ScanError naming the file when the scan is
/// of another element or cannot give factors, std::system_error when it cannot be read.
ScanForComparison readScanForComparison(const ProgramState& state, const std::string& path,
                                        const std::string& dataFolder);

} // namespace vortela
