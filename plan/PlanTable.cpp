/*
 * Turns a wavelength plan into table texts, a title and a file name. planTableRows is the one
 * source of the cells; joined puts a separator between them, so the tab-separated and
 * comma-separated forms hold the same texts.
 */
#include "plan/PlanTable.h"

#include "data/EdgeEnergies.h"
#include "data/NumberText.h"

namespace vortela {

namespace {

std::string joined(const WavelengthPlan& plan, char separator) {
    std::string text;
    for (const PlanTableRow& row : planTableRows(plan)) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            // Written before a cell and not after it, so a line holds one separator fewer than its
            // cells; an empty last cell leaves the line ending in one.
            if (column > 0) {
                text += separator;
            }
            text += row[column];
        }
        text += '\n';
    }
    return text;
}

} // namespace

std::vector<PlanTableRow> planTableRows(const WavelengthPlan& plan) {
    std::vector<PlanTableRow> rows;
    PlanTableRow header;
    for (std::size_t column = 0; column < header.size(); ++column) {
        header[column] = PlanTableHeaders[column];
    }
    rows.push_back(header);
    for (const PlannedWavelength& wavelength : plan.wavelengths) {
        const std::string role = WavelengthRoleNames[static_cast<std::size_t>(wavelength.role)];
        // The cells must follow the order of PlanTableHeaders. Ratios are fractions in the plan
        // and become per cent here: 0.0291 is written as 2.91. A dispersive ratio that is not set
        // gives an empty cell, so the row keeps its eight columns.
        rows.push_back({wavelength.source.empty() ? role : role + " (" + wavelength.source + ")",
                        formatFixed(wavelength.energy, 0, 1),
                        formatFixed(wavelength.wavelength, 0, 5), formatFixed(wavelength.f1, 0, 3),
                        formatFixed(wavelength.f2, 0, 3), formatFixed(wavelength.spacing, 0, 1),
                        formatFixed(wavelength.bijvoetRatio * 100, 0, 2),
                        wavelength.dispersiveRatio
                            ? formatFixed(*wavelength.dispersiveRatio * 100, 0, 2)
                            : std::string()});
    }
    return rows;
}

std::string planTitle(const WavelengthPlan& plan, DataSet dataSet) {
    // No space is added before dataSetTitle: its text brings its own, as in "Se K edge (Sasaki)".
    return plan.symbol + " " + EdgeNames[static_cast<std::size_t>(plan.edge)] + " edge" +
           dataSetTitle(dataSet);
}

std::string planFileName(const WavelengthPlan& plan, DataSet dataSet) {
    return plan.symbol + "_" + EdgeNames[static_cast<std::size_t>(plan.edge)] + "_" +
           std::string(dataSetEntry(dataSet).commandName) + "_plan.csv";
}

std::string planAsTabSeparated(const WavelengthPlan& plan) {
    return joined(plan, '\t');
}

std::string planAsCsv(const WavelengthPlan& plan) {
    return joined(plan, ',');
}

} // namespace vortela
