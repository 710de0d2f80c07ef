/*
 * Runs the commands that start from a scan file and builds their whole output as one string.
 * runScanCommand reads the file, then either analyses the scan and prints its points, or analyses
 * it for one element and derives a wavelength plan from the result. Both paths take their options
 * from scanOptionsOf and their data set from scanDataSet, so scaling, reference table and printed
 * plan agree. Point output is a summary that depends on the format, followed by a table that
 * writeTable fills row by row.
 */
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
#include <span>
#include <sstream>

namespace vortela::cli {

namespace {

// The order must match the values array in scanOutput and the names in ScanCsvHeader; a column
// added or moved here has to change in both.
constexpr std::array<Column, 6> ScanColumns = {{
    {"energy_eV", "Energy (eV)"},
    {"wavelength_A", "Lambda (A)"},
    {"fpp", "f''"},
    {"fp", "f'"},
    {"fpp_table", "f'' table"},
    {"fp_table", "f' table"},
}};

std::string range(Real from, Real to) {
    return formatFixed(from, 0, 1) + " to " + formatFixed(to, 0, 1) + " eV";
}

// The summary for people, before the table.
std::string summaryText(const ScanResult& result) {
    const ScanSummary& summary = result.summary;
    const ScaleFit& fit = summary.fit;
    // The scale line reads as a formula in which the slope term vanishes at the edge. With scale
    // 2, offset 1 and slope 0.01, a signal of 3 taken 100 eV above the edge gives f'' = 6 + 1 + 1
    // = 8. The closing empty line sets the table apart.
    return summary.symbol + " " + EdgeNames[static_cast<std::size_t>(summary.edge)] + " edge at " +
           formatNumber(summary.edgeEnergy) + " eV" + dataSetTitle(summary.dataSet) + ", scan " +
           result.fileName + ", signal " + summary.signal + "\n" +
           "Scale: f'' = " + formatNumber(fit.scale) + " mu + " + formatNumber(fit.offset) + " + " +
           formatNumber(fit.slope) + " (E - edge), RMS " + formatFixed(fit.rmsResidual, 0, 3) +
           " e over " + range(fit.belowFrom, fit.belowTo) + " (" + std::to_string(fit.belowPoints) +
           " points) and " + range(fit.aboveFrom, fit.aboveTo) + " (" +
           std::to_string(fit.abovePoints) + " points)\n" + "Peak: f'' " +
           formatFixed(summary.peakF2, 0, 3) + " at " + formatFixed(summary.peakEnergy, 0, 1) +
           " eV; inflection: f' " + formatFixed(summary.inflectionF1, 0, 3) + " at " +
           formatFixed(summary.inflectionEnergy, 0, 1) + " eV\n\n";
}

// Returns an object left open after its "points" key: scanOutput appends the array of points and
// the closing brace. Strings go through appendJsonString, while numbers are inserted as formatted.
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
           "},\n \"peak\": " + "{\"energy_eV\": " + formatNumber(summary.peakEnergy) +
           ", \"fpp\": " + formatNumber(summary.peakF2) +
           "}, \"inflection\": " + "{\"energy_eV\": " + formatNumber(summary.inflectionEnergy) +
           ", \"fp\": " + formatNumber(summary.inflectionF1) + "},\n \"warnings\": [";
    for (std::size_t k = 0; k < result.warnings.size(); ++k) {
        // The separator goes before each warning but the first, so an empty list gives [].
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
            // The one vector is reused for each row, so the span given to emit holds good only
            // until the next row is begun.
            cells.clear();
            const std::array<Real, 6> values = {point.energy, point.wavelength, point.f2Scan,
                                                point.f1Scan, point.f2Table,    point.f1Table};
            // These decimals apply to the text format alone, in column order: one for the energy,
            // five for the wavelength, three for the factors. The other formats use formatNumber,
            // so they are not cut to these widths.
            const std::array<int, 6> decimals = {1, 5, 3, 3, 3, 3};
            for (std::size_t c = 0; c < values.size(); ++c) {
                cells.push_back(forPeople ? formatFixed(values[c], 0, decimals[c])
                                          : formatNumber(values[c]));
            }
            emit(std::span<const std::string>(cells));
        }
    };
    std::ostringstream out;
    // For csv nothing is written before the table, since a summary would break the columns.
    out << (format == OutputFormat::Json   ? summaryJson(result)
            : format == OutputFormat::Text ? summaryText(result)
                                           : std::string());
    writeTable(ScanColumns, format, out, produce);
    // Takes the text out of the stream, which must not be read afterwards.
    std::string text = std::move(out).str();
    // Exactly one character is dropped, so the table's JSON has to end in a single newline after
    // its bracket; anything else would damage the array.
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

// The flag decides because request.dataSet holds a value even when the user named none.
DataSet scanDataSet(const Request& request) {
    return request.dataSetGiven ? request.dataSet : DataSet::CromerLiberman;
}

ScanOptions scanOptionsOf(const Request& request, const std::string& element) {
    ScanOptions options;
    options.columns = request.signalColumns;
    options.element = element;
    // The options take the edge by name; without one in the request the field keeps its default
    // and the edge is left to the file or its energies.
    if (request.edge) {
        options.edge = EdgeNames[static_cast<std::size_t>(*request.edge)];
    }
    options.dataSet = scanDataSet(request);
    // As in the window: a file naming no edge takes the one edge its energies reach across.
    options.edgeFromEnergies = true;
    return options;
}

std::string runScanCommand(const Request& request, const std::filesystem::path& folder,
                           std::vector<std::string>& warnings) {
    const ScanTable table = readScanFile(request.scanFile.value_or(""));
    // Handed over before the analysis, which may throw, so that the caller can still show them.
    warnings = table.warnings;
    if (request.command == Command::Scan) {
        const ScanResult result = analyseScanTable(
            table, scanOptionsOf(request, request.scanElement.value_or("")), folder.string());
        // For the scan command a phasing format of whatever kind selects the EFS output and
        // overrides request.format.
        return request.phasingFormat ? scanAsEfs(result) : scanOutput(result, request.format);
    }
    // Planning needs at least one element in the request and uses the first. It is passed by
    // number, so the element name in the options stays empty.
    const int z = request.elements.front();
    const ScanResult result =
        analyseScanOfElement(table, z, scanOptionsOf(request, std::string()), folder.string());
    const ElementTables tables = readElementTables(folder.string(), scanDataSet(request), z);
    PlanRequest planRequest = request.plan;
    // The edge the analysis settled on replaces the one in the request's plan, so the plan is made
    // for the edge the scan was scaled at.
    planRequest.edge = result.summary.edge;
    const WavelengthPlan plan = planFromScan(result, *tables.curve, tables.edges, planRequest);
    // As with scan, a phasing format takes precedence over request.format, but here its value
    // selects the layout.
    if (request.phasingFormat) {
        return formatPlanForPhasing(plan, *request.phasingFormat);
    }
    return formatPlan(plan, request.format, scanDataSet(request));
}

} // namespace vortela::cli
