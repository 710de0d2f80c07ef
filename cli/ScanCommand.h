#pragma once

#include "cli/Arguments.h"
#include "scan/ScanAnalysis.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vortela::cli {

/// The data set a scan is scaled to: the one --data-set names, else the computed
/// Cromer-Liberman set for its fine grid.
DataSet scanDataSet(const Request& request);

/// How the request reads a scan: its signal columns and --edge, the element given (empty to
/// take it from the file), scaled to scanDataSet.
ScanOptions scanOptionsOf(const Request& request, const std::string& element);

/// The CSV header of the scan command, one column per value of a point.
inline constexpr const char* ScanCsvHeader = "energy_eV,wavelength_A,fpp,fp,fpp_table,fp_table";

/// The scan's output as scan writes it: a summary and a table for people, csv or json.
std::string formatScan(const ScanResult& result, OutputFormat format);

/// Runs scan, or plan with --scan, on the data files in folder and gives back the whole output;
/// the reader's warnings about the file go to warnings. Throws ScanError, PlanError,
/// FileFormatError or std::system_error with a one-line text naming the file.
std::string runScanCommand(const Request& request, const std::filesystem::path& folder,
                           std::vector<std::string>& warnings);

} // namespace vortela::cli
