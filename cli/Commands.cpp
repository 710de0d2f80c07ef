#include "cli/Commands.h"

#include "cli/DataFolder.h"
#include "cli/FactorValues.h"
#include "cli/MappedFile.h"
#include "cli/NumberFormat.h"
#include "cli/OutputTable.h"
#include "cli/ScanCommand.h"
#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FileError.h"
#include "plan/PlanTable.h"
#include "plan/WavelengthPlan.h"

#include <array>
#include <fstream>
#include <memory>

namespace vortela::cli {

namespace {

constexpr std::array PointColumns = {
    Column{"element", "Element", false},
    Column{"energy_eV", "Energy (eV)", true},
    Column{"wavelength_A", "Wavelength (\xC3\x85)", true},
    Column{"f1", "f'", true},
    Column{"f2", "f''", true},
};

constexpr std::array EdgeColumns = {
    Column{"element", "Element", false}, Column{"K", "K (eV)", true},
    Column{"L1", "L1 (eV)", true},       Column{"L2", "L2 (eV)", true},
    Column{"L3", "L3 (eV)", true},       Column{"M1", "M1 (eV)", true},
    Column{"M2", "M2 (eV)", true},
};

// The curves of the asked elements, read from one opened factor file.
std::vector<std::unique_ptr<CurveSlot>> readCurves(const Request& request,
                                                   const std::filesystem::path& folder) {
    const std::string name = factorFileName(request.dataSet);
    const std::string path = dataFilePath(folder, name);
    const MappedFile file(path);
    std::vector<std::unique_ptr<CurveSlot>> curves;
    for (int z : request.elements) {
        auto slot = std::make_unique<CurveSlot>();
        readElementCurve(file.bytes(), path, request.dataSet, z, *slot);
        curves.push_back(std::move(slot));
    }
    return curves;
}

// The edges of each asked element, in the order asked.
std::vector<std::array<Real, EdgeCount>> readEdges(const Request& request,
                                                   const std::filesystem::path& folder) {
    const std::string path = dataFilePath(folder, EdgeTableFileName);
    std::istringstream in = openForReading(path, path);
    std::vector<std::array<Real, EdgeCount>> edges;
    for (int z : request.elements) {
        in.clear();
        in.seekg(0);
        edges.push_back(readEdgeEnergies(in, path, elementSymbol(z)));
    }
    return edges;
}

void appendPoint(std::vector<std::string>& cells, const std::string& symbol, Real energy,
                 Real wavelength, Real f1, Real f2) {
    cells.push_back(symbol);
    cells.push_back(formatNumber(energy));
    cells.push_back(formatNumber(wavelength));
    cells.push_back(formatNumber(f1));
    cells.push_back(formatNumber(f2));
}

std::string askedText(const Probe& probe) {
    return probe.byWavelength ? probe.asked + " \xC3\x85 (" + formatNumber(probe.energy) + " eV)"
                              : probe.asked + " eV";
}

std::string runValues(const Request& request, const std::filesystem::path& folder) {
    const auto curves = readCurves(request, folder);
    std::vector<std::array<Real, EdgeCount>> edges;
    if (request.interpolate) {
        edges = readEdges(request, folder);
    }
    std::vector<std::string> cells;
    cells.reserve(curves.size() * request.probes.size() * PointColumns.size());
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const CurveSlot& slot = *curves[k];
        for (const Probe& probe : request.probes) {
            checkEnergyInTable(slot, probe.energy, askedText(probe), request.dataSet);
            if (request.interpolate) {
                const FactorValues values = interpolatedValues(slot, edges[k], probe.energy);
                appendPoint(cells, slot.Symbol, values.energy, probe.wavelength, values.f1,
                            values.f2);
            } else {
                const FactorValues values = nearestValues(slot, probe.energy);
                appendPoint(cells, slot.Symbol, values.energy,
                            WavelengthEnergyProduct / values.energy, values.f1, values.f2);
            }
        }
    }
    return renderTable(PointColumns, cells, request.format);
}

std::string runTable(const Request& request, const std::filesystem::path& folder) {
    const auto curves = readCurves(request, folder);
    std::vector<std::string> cells;
    for (const auto& curve : curves) {
        const CurveSlot& slot = *curve;
        const int count = std::min(slot.count(), MaxPoints);
        for (int k = 0; k < count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            appendPoint(cells, slot.Symbol, slot.Energy[at],
                        WavelengthEnergyProduct / slot.Energy[at], slot.F1[at], slot.F2[at]);
        }
    }
    return renderTable(PointColumns, cells, request.format);
}

std::string runEdges(const Request& request, const std::filesystem::path& folder) {
    const auto edges = readEdges(request, folder);
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        cells.push_back(spellSymbol(elementSymbol(request.elements[k])));
        for (Real energy : edges[k]) {
            cells.push_back(formatNumber(energy));
        }
    }
    return renderTable(EdgeColumns, cells, request.format);
}

// The plan's table for people: the planner window's columns and roundings, then its notes.
std::string planAsText(const WavelengthPlan& plan, DataSet dataSet) {
    std::array<Column, PlanTableColumnCount> columns{};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c] = Column{PlanTableHeaders[c], PlanTableHeaders[c], c > 0};
    }
    const std::vector<PlanTableRow> rows = planTableRows(plan);
    std::vector<std::string> cells;
    for (std::size_t row = 1; row < rows.size(); ++row) {
        cells.insert(cells.end(), rows[row].begin(), rows[row].end());
    }
    std::string text = plan.symbol + " " + EdgeNames[static_cast<std::size_t>(plan.edge)] +
                       " edge at " + formatNumber(plan.edgeEnergy) + " eV" + dataSetLabel(dataSet) +
                       "\n\n" + renderTable(columns, cells, OutputFormat::Text) + "\n";
    if (!plan.coarseNote.empty()) {
        text += plan.coarseNote + "\n";
    }
    return text + plan.sadNote + "\n" + sourceNoteOf(plan) + "\n";
}

std::string percentOf(Real ratio) {
    return formatNumber(ratio * 100);
}

// The plan for programs: every number in full precision, the ratios in per cent.
std::string planAsJson(const WavelengthPlan& plan, DataSet dataSet) {
    std::string out = "{\"element\": ";
    appendJsonString(out, plan.symbol);
    out += ", \"edge\": ";
    appendJsonString(out, EdgeNames[static_cast<std::size_t>(plan.edge)]);
    out += ", \"edge_eV\": " + formatNumber(plan.edgeEnergy) + ", \"data_set\": ";
    appendJsonString(out, dataSetEntry(dataSet).name);
    out += ",\n \"wavelengths\": [";
    for (const PlannedWavelength& w : plan.wavelengths) {
        out += w.role == WavelengthRole::Peak ? "\n  {\"wavelength\": " : ",\n  {\"wavelength\": ";
        appendJsonString(out, WavelengthRoleNames[static_cast<std::size_t>(w.role)]);
        out += ", \"energy_eV\": " + formatNumber(w.energy) +
               ", \"wavelength_A\": " + formatNumber(w.wavelength) +
               ", \"f1\": " + formatNumber(w.f1) + ", \"f2\": " + formatNumber(w.f2) +
               ", \"spacing_eV\": " + formatNumber(w.spacing) +
               ", \"bijvoet_percent\": " + percentOf(w.bijvoetRatio) +
               ", \"dispersive_percent\": " +
               (w.dispersiveRatio ? percentOf(*w.dispersiveRatio) : std::string("null"));
        if (!w.source.empty()) {
            out += ", \"source\": ";
            appendJsonString(out, w.source);
        }
        out += "}";
    }
    out += "],\n \"notes\": [";
    bool first = true;
    for (const std::string& note : {plan.coarseNote, plan.sadNote, sourceNoteOf(plan)}) {
        if (!note.empty()) {
            out += first ? "" : ", ";
            appendJsonString(out, note);
            first = false;
        }
    }
    return out + "]}\n";
}

std::string runPlan(const Request& request, const std::filesystem::path& folder) {
    const auto curves = readCurves(request, folder);
    const auto edges = readEdges(request, folder);
    const CurveSlot& curve = *curves.front();
    PlanRequest planRequest = request.plan;
    planRequest.edge = request.edge.value_or(preferredEdge(curve, edges.front()).value_or(0));
    return formatPlan(planWavelengths(curve, edges.front(), planRequest), request.format,
                      request.dataSet);
}

} // namespace

std::string formatPlan(const WavelengthPlan& plan, OutputFormat format, DataSet dataSet) {
    switch (format) {
    case OutputFormat::Csv:
        return planAsCsv(plan);
    case OutputFormat::Json:
        return planAsJson(plan, dataSet);
    case OutputFormat::Text:
        break;
    }
    return planAsText(plan, dataSet);
}

std::vector<std::string> neededDataFiles(const Request& request) {
    switch (request.command) {
    case Command::Edges:
        return {EdgeTableFileName};
    case Command::Values:
        if (request.interpolate) {
            return {factorFileName(request.dataSet), EdgeTableFileName};
        }
        return {factorFileName(request.dataSet)};
    case Command::Scan:
        return {factorFileName(scanDataSet(request)), EdgeTableFileName};
    case Command::Plot:
    case Command::Plan:
        return {factorFileName(request.scanFile ? scanDataSet(request) : request.dataSet),
                EdgeTableFileName};
    case Command::Table:
    case Command::Help:
        break;
    }
    return {factorFileName(request.dataSet)};
}

std::string runNumberCommand(const Request& request, const std::filesystem::path& folder) {
    switch (request.command) {
    case Command::Values:
        return runValues(request, folder);
    case Command::Table:
        return runTable(request, folder);
    case Command::Edges:
        return runEdges(request, folder);
    case Command::Plan:
        return runPlan(request, folder);
    case Command::Plot:
    case Command::Scan:
    case Command::Help:
        break;
    }
    return {};
}

void checkPlotRequest(const Request& request, const std::filesystem::path& folder) {
    readCurves(request, folder);
    const std::string path = dataFilePath(folder, EdgeTableFileName);
    openForReading(path, path);
}

} // namespace vortela::cli
