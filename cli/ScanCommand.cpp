#include "cli/ScanCommand.h"

#include "cli/Commands.h"
#include "cli/NumberFormat.h"
#include "cli/OutputTable.h"
#include "cli/PhasingFormats.h"
#include "data/NumberText.h"
#include "plan/PlanSource.h"
#include "plan/PlanTable.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanComparison.h"
#include "scan/ScanFile.h"
#include "scan/ScanPlan.h"

#include <array>
#include <cmath>
#include <span>
#include <sstream>

namespace vortela::cli {

namespace {

constexpr std::array<Column, 8> ScanColumns = {{
    {"energy_eV", "Energy (eV)"},
    {"wavelength_A", "Lambda (A)"},
    {"fpp", "f''"},
    {"fp", "f'"},
    {"fpp_table", "f'' table"},
    {"fp_table", "f' table"},
    {"fpp_sigma", "f'' sigma"},
    {"fp_sigma", "f' sigma"},
}};

std::string range(Real from, Real to) {
    return formatFixed(from, 0, 1) + " to " + formatFixed(to, 0, 1) + " eV";
}

// A value and its uncertainty for people: "5.140 ± 0.210".
std::string withSigma(Real value, Real sigma) {
    return formatFixed(value, 0, 3) + " \xC2\xB1 " + formatFixed(sigma, 0, 3);
}

// Which parameters the fit set free, for people.
std::string fittedText(const ScaleFit& fit) {
    return fit.slopeFitted ? "fitted: scale, offset, slope"
                           : "fitted: scale, offset; slope from the table (ranges under " +
                                 formatFixed(SlopeFitSpan, 0, 0) + " eV)";
}

// The summary for people, before the table.
std::string summaryText(const ScanResult& result) {
    const ScanSummary& summary = result.summary;
    const ScaleFit& fit = summary.fit;
    std::string notes;
    for (const std::string& note : summary.notes) {
        notes += "Note: " + note + "\n";
    }
    return summary.symbol + " " + EdgeNames[static_cast<std::size_t>(summary.edge)] + " edge at " +
           formatNumber(summary.edgeEnergy) + " eV" + dataSetTitle(summary.dataSet) + ", scan " +
           result.fileName + ", signal " + summary.signal + "\n" +
           "Scale: f'' = " + formatNumber(fit.scale) + " mu + " + formatNumber(fit.offset) + " + " +
           formatNumber(fit.slope) + " (E - edge), RMS " + formatFixed(fit.rmsResidual, 0, 3) +
           " e over " + range(fit.belowFrom, fit.belowTo) + " (" + std::to_string(fit.belowPoints) +
           " points) and " + range(fit.aboveFrom, fit.aboveTo) + " (" +
           std::to_string(fit.abovePoints) + " points); " + fittedText(fit) + "\n" + "Peak: f'' " +
           withSigma(summary.peakF2, summary.peakF2Sigma) + " at " +
           formatFixed(summary.peakEnergy, 0, 1) + " eV; inflection: f' " +
           withSigma(summary.inflectionF1, summary.inflectionF1Sigma) + " at " +
           formatFixed(summary.inflectionEnergy, 0, 1) + " eV\n" + notes + "\n";
}

std::string summaryJson(const ScanResult& result) {
    const ScanSummary& summary = result.summary;
    const ScaleFit& fit = summary.fit;
    std::string out = "{\"file\": ";
    appendJsonString(out, result.fileName);
    out += ", \"element\": ";
    appendJsonString(out, summary.symbol);
    out += ", \"edge\": ";
    appendJsonString(out, EdgeNames[static_cast<std::size_t>(summary.edge)]);
    out += ", \"edge_eV\": " + formatNumber(summary.edgeEnergy) + ", \"data_set\": ";
    appendJsonString(out, dataSetEntry(summary.dataSet).name);
    out += ", \"signal\": ";
    appendJsonString(out, summary.signal);
    out += ",\n \"fit\": {\"scale\": " + formatNumber(fit.scale) +
           ", \"offset\": " + formatNumber(fit.offset) +
           ", \"slope_per_eV\": " + formatNumber(fit.slope) +
           ", \"rms_residual\": " + formatNumber(fit.rmsResidual) + ", \"below_eV\": [" +
           formatNumber(fit.belowFrom) + ", " + formatNumber(fit.belowTo) + "], \"above_eV\": [" +
           formatNumber(fit.aboveFrom) + ", " + formatNumber(fit.aboveTo) +
           "], \"below_points\": " + std::to_string(fit.belowPoints) +
           ", \"above_points\": " + std::to_string(fit.abovePoints) +
           ", \"slope_fitted\": " + (fit.slopeFitted ? "true" : "false") +
           ", \"scale_sigma\": " + formatNumber(std::sqrt(fit.covariance[0][0])) +
           ", \"offset_sigma\": " + formatNumber(std::sqrt(fit.covariance[1][1])) +
           ", \"slope_sigma_per_eV\": " + formatNumber(std::sqrt(fit.covariance[2][2])) +
           "},\n \"peak\": " + "{\"energy_eV\": " + formatNumber(summary.peakEnergy) +
           ", \"fpp\": " + formatNumber(summary.peakF2) +
           ", \"fpp_sigma\": " + formatNumber(summary.peakF2Sigma) +
           "}, \"inflection\": " + "{\"energy_eV\": " + formatNumber(summary.inflectionEnergy) +
           ", \"fp\": " + formatNumber(summary.inflectionF1) +
           ", \"fp_sigma\": " + formatNumber(summary.inflectionF1Sigma) + "},\n \"notes\": [";
    for (std::size_t k = 0; k < summary.notes.size(); ++k) {
        out += k == 0 ? "" : ", ";
        appendJsonString(out, summary.notes[k]);
    }
    out += "],\n \"warnings\": [";
    for (std::size_t k = 0; k < result.warnings.size(); ++k) {
        out += k == 0 ? "" : ", ";
        appendJsonString(out, result.warnings[k]);
    }
    return out + "],\n \"points\": ";
}

std::string scanOutput(const ScanResult& result, OutputFormat format) {
    const bool forPeople = format == OutputFormat::Text;
    // Each row's cells are made as it is written: the output is the one copy of the points' text.
    const auto produce = [&](const auto& emit) {
        std::vector<std::string> cells;
        for (const ScanPoint& point : result.points) {
            cells.clear();
            const std::array<Real, 8> values = {point.energy,  point.wavelength, point.f2Scan,
                                                point.f1Scan,  point.f2Table,    point.f1Table,
                                                point.f2Sigma, point.f1Sigma};
            const std::array<int, 8> decimals = {1, 5, 3, 3, 3, 3, 3, 3};
            for (std::size_t c = 0; c < values.size(); ++c) {
                cells.push_back(forPeople ? formatFixed(values[c], 0, decimals[c])
                                          : formatNumber(values[c]));
            }
            emit(std::span<const std::string>(cells));
        }
    };
    std::ostringstream out;
    out << (format == OutputFormat::Json   ? summaryJson(result)
            : format == OutputFormat::Text ? summaryText(result)
                                           : std::string());
    writeTable(ScanColumns, format, out, produce);
    std::string text = std::move(out).str();
    if (format == OutputFormat::Json) {
        // The points' array closes the summary's object.
        text.pop_back();
        text += "}\n";
    }
    return text;
}

} // namespace

std::string formatScan(const ScanResult& result, OutputFormat format) {
    return scanOutput(result, format);
}

DataSet scanDataSet(const Request& request) {
    return request.dataSetGiven ? request.dataSet : DataSet::CromerLiberman;
}

ScanOptions scanOptionsOf(const Request& request, const std::string& element) {
    ScanOptions options;
    options.columns = request.signalColumns;
    options.element = element;
    if (request.edge) {
        options.edge = EdgeNames[static_cast<std::size_t>(*request.edge)];
    }
    options.dataSet = scanDataSet(request);
    options.ranges = request.fitRanges;
    // As in the window: a file naming no edge takes the one edge its energies reach across.
    options.edgeFromEnergies = true;
    return options;
}

std::string runScanCommand(const Request& request, const std::filesystem::path& folder,
                           std::vector<std::string>& warnings) {
    const ScanTable table = readScanFile(request.scanFile.value_or(""));
    warnings = table.warnings;
    if (request.command == Command::Scan) {
        const ScanResult result = analyseScanTable(
            table, scanOptionsOf(request, request.scanElement.value_or("")), folder.string());
        warnings = result.warnings;
        return request.phasingFormat ? scanAsEfs(result) : scanOutput(result, request.format);
    }
    const int z = request.elements.front();
    const ScanResult result =
        analyseScanOfElement(table, z, scanOptionsOf(request, std::string()), folder.string());
    warnings = result.warnings;
    const ElementTables tables = readElementTables(folder.string(), scanDataSet(request), z);
    PlanRequest planRequest = request.plan;
    planRequest.edge = result.summary.edge;
    const WavelengthPlan plan = planFromScan(result, *tables.curve, tables.edges, planRequest);
    if (request.phasingFormat) {
        return formatPlanForPhasing(plan, *request.phasingFormat);
    }
    return formatPlan(plan, request.format, scanDataSet(request));
}

} // namespace vortela::cli
