#pragma once

#include "data/CurveStore.h"
#include "data/ProgramState.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanFile.h"

#include <string>
#include <vector>

namespace vortela {

/// A scan read to be drawn beside the table: its curve for slot 2, and what the reader passed
/// over.
struct ScanForComparison {
    CurveSlot curve;
    std::vector<std::string> warnings;
};

/// Turns a scan table read from a file into factors as a scan of element z, with the signal and
/// the edge of options (its element is z's) and the data files in dataFolder. Throws ScanError
/// naming the file when the file's header names another element or the scan cannot give factors.
ScanResult analyseScanOfElement(const ScanTable& table, int z, ScanOptions options,
                                const std::string& dataFolder);

/// Reads the scan at path and turns it into factors as analyseScanOfElement does; the reader's
/// warnings are in the result. Throws as it does, and std::system_error when the file cannot be
/// read.
ScanResult readScanOfElement(const std::string& path, int z, const ScanOptions& options,
                             const std::string& dataFolder);

/// The scan table as a comparison for the one selected element of state, scaled to the data set
/// the state shows, with the signal and the edge of options. Throws ScanError naming the file
/// when the scan is of another element or cannot give factors.
ScanForComparison compareScanTable(const ProgramState& state, const ScanTable& table,
                                   const ScanOptions& options, const std::string& dataFolder);

/// Reads the scan at path for the one selected element, scaled to the data set the state
/// shows, with the data files in dataFolder. Throws ScanError naming the file when the scan is
/// of another element or cannot give factors, std::system_error when it cannot be read.
ScanForComparison readScanForComparison(const ProgramState& state, const std::string& path,
                                        const std::string& dataFolder);

} // namespace vortela
