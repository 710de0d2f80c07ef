#pragma once

#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/ProgramState.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanColumnChoice.h"
#include "scan/ScanFile.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vortela {

/// What a window asks of a scan: the element it must be of, the data set it is scaled to, the
/// edge taken when the file names none (empty: the one edge of the element, where the data set
/// puts it, that the scan's energies reach across) and the columns of its signal (empty: the
/// file's names settle them).
struct ScanRequest {
    int z = 0;
    DataSet dataSet = DataSet::CromerLiberman;
    std::string edge;
    SignalColumns columns;
    FitRanges ranges; // the fit's ranges, each default when not given
};

/// Asks the user which of a scan's columns make its signal; nothing when the user cancels.
using ScanColumnsQuestion =
    std::function<std::optional<SignalColumns>(const ScanColumnOffer& offer)>;

/// A scan read for a window, with the columns its signal came from.
struct ScanReading {
    ScanResult result;
    SignalColumns columns;
};

/// A scan read to be drawn beside the table: its curve for slot 2, and what the reader passed
/// over.
struct ScanForComparison {
    CurveSlot curve;
    std::vector<std::string> warnings;
};

/// Turns a scan table read from a file into factors as a scan of element z, with the signal, the
/// edge and the data set of options (its element is z's) and the data files in dataFolder.
/// Throws ScanError naming the file when the file's header names another element or the scan
/// cannot give factors.
ScanResult analyseScanOfElement(const ScanTable& table, int z, ScanOptions options,
                                const std::string& dataFolder);

/// Reads the scan at path as request asks, with the data files in dataFolder; the reader's
/// warnings are in the result. Throws ScanError naming the file when the file's header names
/// another element, names no edge while the request gives none and its energies reach across
/// no edge of the element or several, or the scan cannot give factors; std::system_error when
/// it cannot be read.
ScanResult readScanOfElement(const std::string& path, const ScanRequest& request,
                             const std::string& dataFolder);

/// As readScanOfElement, except that a scan whose columns leave its signal open is read with
/// the columns askColumns chooses. Nothing when the user cancels; throws as readScanOfElement.
std::optional<ScanReading> readScanAskingColumns(const std::string& path, ScanRequest request,
                                                 const std::string& dataFolder,
                                                 const ScanColumnsQuestion& askColumns);

/// The scan table as a comparison for the one selected element of state, scaled to the data set
/// the state shows, with the signal and the edge of options. Throws ScanError naming the file
/// when the scan is of another element or cannot give factors.
ScanForComparison compareScanTable(const ProgramState& state, const ScanTable& table,
                                   const ScanOptions& options, const std::string& dataFolder);

/// Reads the scan at path for the one selected element, scaled to the data set the window
/// shows, with the data files in dataFolder, asking askColumns for the signal's columns when
/// the file leaves them open. Nothing when the user cancels; throws as readScanOfElement.
std::optional<ScanForComparison> readScanForComparison(const ProgramState& state,
                                                       const std::string& path,
                                                       const std::string& dataFolder,
                                                       const ScanColumnsQuestion& askColumns);

} // namespace vortela
