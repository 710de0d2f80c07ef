#include "plan/PlanTable.h"

#include "data/EdgeEnergies.h"
#include "data/NumberText.h"

namespace vortela {

namespace {

// A ratio in per cent, with its uncertainty when it has one: "6.80 ± 0.25".
std::string percentCell(Real ratio, std::optional<Real> sigma, bool withSigma) {
    return formatFixed(ratio * 100, 0, 2) +
           (withSigma && sigma ? " \xC2\xB1 " + formatFixed(*sigma * 100, 0, 2) : std::string());
}

std::vector<PlanTableRow> tableRows(const WavelengthPlan& plan, bool withSigma) {
    std::vector<PlanTableRow> rows;
    PlanTableRow header;
    for (std::size_t column = 0; column < header.size(); ++column) {
        header[column] = PlanTableHeaders[column];
    }
    rows.push_back(header);
    for (const PlannedWavelength& wavelength : plan.wavelengths) {
        const std::string role = WavelengthRoleNames[static_cast<std::size_t>(wavelength.role)];
        rows.push_back(
            {wavelength.source.empty() ? role : role + " (" + wavelength.source + ")",
             formatFixed(wavelength.energy, 0, 1), formatFixed(wavelength.wavelength, 0, 5),
             formatFixed(wavelength.f1, 0, 3), formatFixed(wavelength.f2, 0, 3),
             formatFixed(wavelength.spacing, 0, 1),
             percentCell(wavelength.bijvoetRatio, wavelength.bijvoetSigma, withSigma),
             wavelength.dispersiveRatio
                 ? percentCell(*wavelength.dispersiveRatio, wavelength.dispersiveSigma, withSigma)
                 : std::string()});
    }
    return rows;
}

std::string joined(const WavelengthPlan& plan, char separator) {
    std::string text;
    for (const PlanTableRow& row : planTableRows(plan)) {
        for (std::size_t column = 0; column < row.size(); ++column) {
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
    return tableRows(plan, true);
}

std::string planTitle(const WavelengthPlan& plan, DataSet dataSet) {
    return plan.symbol + " " + EdgeNames[static_cast<std::size_t>(plan.edge)] + " edge" +
           dataSetTitle(dataSet);
}

std::string planHeading(const WavelengthPlan& plan, DataSet dataSet, bool commaSeparated) {
    std::string heading = planTitle(plan, dataSet) + "\n";
    if (plan.scanNote.empty()) {
        return heading;
    }
    if (!commaSeparated) {
        return heading + plan.scanNote + "\n";
    }
    // The note holds commas: one field, quoted, its own quotes doubled.
    std::string field = "\"";
    for (const char c : plan.scanNote) {
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return heading + field + "\"\n";
}

std::string planFileName(const WavelengthPlan& plan, DataSet dataSet) {
    return plan.symbol + "_" + EdgeNames[static_cast<std::size_t>(plan.edge)] + "_" +
           std::string(dataSetEntry(dataSet).commandName) + "_plan.csv";
}

std::string planAsTabSeparated(const WavelengthPlan& plan) {
    return joined(plan, '\t');
}

std::string planAsCsv(const WavelengthPlan& plan) {
    // Numbers only in each cell; a plan from a scan gives the ratios' uncertainties in two
    // more columns.
    const bool fromScan = plan.wavelengths.front().bijvoetSigma.has_value();
    const std::vector<PlanTableRow> rows = tableRows(plan, false);
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t column = 0; column < rows[r].size(); ++column) {
            text += (column > 0 ? "," : "") + rows[r][column];
        }
        if (fromScan) {
            const PlannedWavelength* w = r > 0 ? &plan.wavelengths[r - 1] : nullptr;
            text += r == 0 ? ",Bijvoet sigma (%),Dispersive sigma (%)"
                           : "," + formatFixed(w->bijvoetSigma.value_or(0) * 100, 0, 2) + "," +
                                 (w->dispersiveSigma && w->dispersiveRatio
                                      ? formatFixed(*w->dispersiveSigma * 100, 0, 2)
                                      : std::string());
        }
        text += '\n';
    }
    return text;
}

} // namespace vortela
