#pragma once

#include "cli/Arguments.h"
#include "cli/OutputTable.h"
#include "plan/WavelengthPlan.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vortela::cli {

/// The bare names of the data files a request reads.
std::vector<std::string> neededDataFiles(const Request& request);

/// Runs values, table, edges or plan on the data files in `folder` (empty: the working
/// directory) and writes the output to `out`, the rows of values, table and edges as they are
/// made. Every read and check is made before the first byte is written: throws InputError,
/// FileFormatError, PlanError or std::system_error with a one-line text for anything the
/// data cannot answer, and `out` is then untouched. Advice that leaves the output as it is
/// (values' nearest point lying across an edge from the energy asked) goes to `warnings`, one
/// line each, when given.
void runNumberCommand(const Request& request, const std::filesystem::path& folder,
                      const TextSink& out, std::vector<std::string>* warnings = nullptr);

/// runNumberCommand writing to a stream.
void runNumberCommand(const Request& request, const std::filesystem::path& folder,
                      std::ostream& out, std::vector<std::string>* warnings = nullptr);

/// runNumberCommand's whole output as one text.
std::string runNumberCommand(const Request& request, const std::filesystem::path& folder,
                             std::vector<std::string>* warnings = nullptr);

/// A plan in the plan command's formats: the planner's table and notes for people, its rows
/// as CSV, or every number in JSON.
std::string formatPlan(const WavelengthPlan& plan, OutputFormat format, DataSet dataSet);

/// Checks that the data set holds every element of a plot, that an --energy-range meets each
/// element's table and that the edge table opens, with the same errors as runNumberCommand,
/// so that the picture program is only started for a picture it can draw.
void checkPlotRequest(const Request& request, const std::filesystem::path& folder);

} // namespace vortela::cli
