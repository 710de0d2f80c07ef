#pragma once

#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/ProgramState.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanColumnChoice.h"
#include "toolkit/services/FileDialogs.h"

#include <functional>
#include <optional>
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

/// What a window asks of a scan: the element it must be of, the data set it is scaled to, the
/// edge taken when the file names none (empty: the window has none to give) and the columns of
/// its signal (empty: the file's names settle them).
struct ScanRequest {
    int z = 0;
    DataSet dataSet = DataSet::CromerLiberman;
    std::string edge;
    SignalColumns columns;
};

/// Asks the user which of a scan's columns make its signal; nothing when the user cancels.
using ScanColumnsQuestion =
    std::function<std::optional<SignalColumns>(const ScanColumnOffer& offer)>;

/// A scan read for a window, with the columns its signal came from.
struct ScanReading {
    ScanResult result;
    SignalColumns columns;
};

/// A scan read for the window: its curve for slot 2, and what the reader passed over.
struct ScanForComparison {
    CurveSlot curve;
    std::vector<std::string> warnings;
};

/// Reads the scan at path as request asks, with the data files in dataFolder; the reader's
/// warnings are in the result. Throws ScanError naming the file when the file's header names
/// another element, names no edge and the request gives none, or the scan cannot give
/// factors; std::system_error when it cannot be read.
ScanResult readScanOfElement(const std::string& path, const ScanRequest& request,
                             const std::string& dataFolder);

/// As readScanOfElement, except that a scan whose columns leave its signal open is read with
/// the columns askColumns chooses. Nothing when the user cancels; throws as readScanOfElement.
std::optional<ScanReading> readScanAskingColumns(const std::string& path, ScanRequest request,
                                                 const std::string& dataFolder,
                                                 const ScanColumnsQuestion& askColumns);

/// Reads the scan at path for the one selected element, scaled to the data set the window
/// shows, with the data files in dataFolder, asking askColumns for the signal's columns when
/// the file leaves them open. Nothing when the user cancels; throws as readScanOfElement.
std::optional<ScanForComparison> readScanForComparison(const ProgramState& state,
                                                       const std::string& path,
                                                       const std::string& dataFolder,
                                                       const ScanColumnsQuestion& askColumns);

} // namespace vortela
