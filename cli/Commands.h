#pragma once

#include "cli/Arguments.h"
#include "plan/WavelengthPlan.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vortela::cli {

/// The bare names of the data files a request reads.
std::vector<std::string> neededDataFiles(const Request& request);

/// Runs values, table or edges on the data files in `folder` (empty: the working directory)
/// and gives back the whole output. Throws InputError, FileFormatError or std::system_error
/// with a one-line text for anything the data cannot answer.
std::string runNumberCommand(const Request& request, const std::filesystem::path& folder);

/// A plan in the plan command's formats: the planner's table and notes for people, its rows
/// as CSV, or every number in JSON.
std::string formatPlan(const WavelengthPlan& plan, OutputFormat format, DataSet dataSet);

/// Checks that the data set holds every element of a plot and that the edge table opens,
/// with the same errors as runNumberCommand, so that the picture program is only started for
/// a picture it can draw.
void checkPlotRequest(const Request& request, const std::filesystem::path& folder);

} // namespace vortela::cli
