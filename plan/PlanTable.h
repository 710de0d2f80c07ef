#pragma once

#include "data/DataSet.h"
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
/// per cent to 2 (with " ± " and their uncertainty in a plan from a scan); the inflection's
/// dispersive cell is empty, and so is the peak's when it is no wavelength apart from the
/// inflection.
std::vector<PlanTableRow> planTableRows(const WavelengthPlan& plan);

/// The line that names what a copied or saved table is for: element, edge and data set,
/// "Se K edge (Sasaki)".
std::string planTitle(const WavelengthPlan& plan, DataSet dataSet);

/// The lines that head a copied (tab-separated) or saved (comma-separated) table, each ending in
/// a line feed: planTitle, then, for a plan from a scan, the note that names the scan and its
/// fit, as one quoted field in a comma-separated file.
std::string planHeading(const WavelengthPlan& plan, DataSet dataSet, bool commaSeparated);

/// The name a saved table is offered under: "Se_K_sasaki_plan.csv".
std::string planFileName(const WavelengthPlan& plan, DataSet dataSet);

/// The table as tab-separated lines, each ending in a line feed, for the clipboard.
std::string planAsTabSeparated(const WavelengthPlan& plan);

/// The table as comma-separated values, each line ending in a line feed (no cell holds a comma
/// or a quote, so none is quoted); the ratios as bare numbers, their uncertainties in a plan
/// from a scan in two last columns, "Bijvoet sigma (%)" and "Dispersive sigma (%)".
std::string planAsCsv(const WavelengthPlan& plan);

} // namespace vortela
