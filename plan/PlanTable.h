#pragma once

#include "plan/WavelengthPlan.h"

#include <array>
#include <string>
#include <vector>

namespace vortela {

inline constexpr int PlanTableColumnCount = 8;

/// Column headers of the planner's table, shared by the window, the clipboard and the files.
inline constexpr std::array<const char*, PlanTableColumnCount> PlanTableHeaders = {
    "Wavelength", "Energy (eV)",  "Lambda (A)",  "f'",
    "f''",        "Spacing (eV)", "Bijvoet (%)", "Dispersive vs inflection (%)"};

using PlanTableRow = std::array<std::string, PlanTableColumnCount>;

/// The table as texts: the header row, then peak, inflection, low and high remote (each followed
/// by its source in brackets, "Peak (from scan)", in a plan from a scan), with the
/// energy to 1 decimal, the wavelength to 5, f' and f'' to 3, the spacing to 1 and the ratios in
/// per cent to 2; the inflection's dispersive cell is empty.
std::vector<PlanTableRow> planTableRows(const WavelengthPlan& plan);

/// The table as tab-separated lines, each ending in a line feed, for the clipboard.
std::string planAsTabSeparated(const WavelengthPlan& plan);

/// The table as comma-separated values, each line ending in a line feed (no cell holds a comma
/// or a quote, so none is quoted).
std::string planAsCsv(const WavelengthPlan& plan);

} // namespace vortela
