#include "cli/Commands.h"

#include "cli/DataFolder.h"
#include "cli/FactorValues.h"
#include "cli/NumberFormat.h"
#include "cli/OutputTable.h"
#include "cli/PhasingFormats.h"
#include "cli/ScanCommand.h"
#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FileError.h"
#include "data/MappedFile.h"
#include "data/SinglePrecision.h"
#include "plan/PlanTable.h"
#include "plan/WavelengthPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <sys/mman.h>

namespace vortela::cli {

namespace {

constexpr std::array PointColumns = {
    Column{"element", "Element", false},
    Column{"energy_eV", "Energy (eV)", true},
    Column{"wavelength_A", "Wavelength (\xC3\x85)", true},
    Column{"fp", "f'", true},
    Column{"fpp", "f''", true},
};

constexpr std::array EdgeColumns = {
    Column{"element", "Element", false}, Column{"K", "K (eV)", true},
    Column{"L1", "L1 (eV)", true},       Column{"L2", "L2 (eV)", true},
    Column{"L3", "L3 (eV)", true},       Column{"M1", "M1 (eV)", true},
    Column{"M2", "M2 (eV)", true},
};

using EdgeEnergyRow = std::array<Real, EdgeCount>;
using RowSink = std::function<void(std::span<const std::string>)>;

// The slot with its pages made ready in one call to the kernel, where the kernel can (Linux
// 5.14 on): its points would otherwise fault in page by page as the first curve is written,
// each fault a trip into the kernel that costs more than filling the page, and a long record
// such as U's touches nine of them.
std::unique_ptr<CurveSlot> prefaulted(std::unique_ptr<CurveSlot> slot) {
    constexpr std::uintptr_t Page = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(slot.get()) + Page - 1) & ~(Page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(slot.get() + 1) & ~(Page - 1);
    if (end > start) {
        // Only a hint: without it the pages fault in as before.
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
    return slot;
}

// The factor records of the elements asked, each found and checked once in one mapped factor
// file however often the element is named. Their points stay in the file: a curve is filled
// into one slot when it is asked for, so the memory and the pages touched do not grow with the
// number of elements.
class ElementRecords {
public:
    ElementRecords(const Request& request, const std::filesystem::path& folder)
        : path_(dataFilePath(folder, factorFileName(request.dataSet))), file_(path_) {
        for (int z : request.elements) {
            if (!records_.contains(z)) {
                records_.emplace(z, findElementRecord(file_.bytes(), path_, request.dataSet, z));
            }
        }
    }

    /// The curve of z, one of the elements asked; valid until the next call.
    const CurveSlot& curve(int z) {
        if (filledWith_ != z) {
            storeElementCurve(records_.at(z), z, *slot_);
            filledWith_ = z;
        }
        return *slot_;
    }

private:
    std::string path_;
    MappedFile file_;
    std::map<int, CheckedFactorRecord> records_;
    std::unique_ptr<CurveSlot> slot_ =
        prefaulted(std::make_unique<CurveSlot>(CurveSlot::Unfilled{}));
    int filledWith_ = 0;
};

// The edges of each element asked, each read once.
std::map<int, EdgeEnergyRow> readEdges(const Request& request,
                                       const std::filesystem::path& folder) {
    const std::string path = dataFilePath(folder, EdgeTableFileName);
    const MappedFile file(path);
    const std::string_view text(reinterpret_cast<const char*>(file.bytes().data()),
                                file.bytes().size());
    std::map<int, EdgeEnergyRow> edges;
    for (int z : request.elements) {
        if (!edges.contains(z)) {
            edges[z] = readEdgeEnergies(text, path, elementSymbol(z));
        }
    }
    return edges;
}

void emitPoint(const RowSink& emit, const std::string& symbol, Real energy, Real wavelength,
               Real f1, Real f2) {
    const std::array<std::string, PointColumns.size()> cells = {
        symbol, formatNumber(energy), formatNumber(wavelength), formatNumber(f1), formatNumber(f2)};
    emit(cells);
}

std::string askedText(const Probe& probe) {
    if (probe.byWavelength && std::isfinite(probe.energy)) {
        return probe.asked + " \xC3\x85 (" + formatNumber(probe.energy) + " eV)";
    }
    if (probe.inKiloElectronVolts) {
        return probe.asked + " keV (" + formatNumber(probe.energy) + " eV)";
    }
    return probe.asked + (probe.byWavelength ? " \xC3\x85" : " eV");
}

// The edge between the energy asked and the tabulated point that answers it, by the rule the
// interpolation keeps to (an edge at E belongs to the energies above it); none when both lie
// on one side of every edge.
std::optional<std::size_t> edgeBetween(const std::array<Real, EdgeCount>& jumps, Real asked,
                                       Real point) {
    const Real low = std::min(asked, point);
    const Real high = std::max(asked, point);
    for (std::size_t k = 0; k < jumps.size(); ++k) {
        if (jumps[k] > low && jumps[k] <= high) {
            return k;
        }
    }
    return std::nullopt;
}

// One row of values: an element at one asked energy.
struct ValuesRow {
    std::string symbol;
    FactorValues values;
    Real wavelength = 0;
};

void runValues(const Request& request, const std::filesystem::path& folder, const TextSink& out,
               std::vector<std::string>* warnings) {
    ElementRecords records(request, folder);
    std::map<int, EdgeEnergyRow> edges;
    if (request.interpolate) {
        edges = readEdges(request, folder);
    }
    // Without --interpolate the edges only serve the warning about a point across an edge, so
    // they are read when a point is first not the energy asked, and a table that cannot be
    // read leaves the warning out rather than failing a command that does not need it.
    bool edgesTried = request.interpolate;
    // Where the table's own jumps put the edges of the element being answered: worked out at
    // its first warning, for all its energies.
    std::optional<EdgeEnergyRow> warningJumps;
    const auto nearestAcrossEdge = [&](const CurveSlot& slot, int z, const Probe& probe,
                                       Real point) {
        if (!warnings || asSingle(point) == asSingle(probe.energy)) {
            return;
        }
        if (!edgesTried) {
            edgesTried = true;
            try {
                edges = readEdges(request, folder);
            } catch (const std::exception&) {
                edges.clear();
            }
        }
        const auto row = edges.find(z);
        if (row == edges.end()) {
            return;
        }
        if (!warningJumps) {
            warningJumps = tableJumpEdges(slot, row->second);
        }
        const auto edge = edgeBetween(*warningJumps, probe.energy, point);
        if (edge) {
            warnings->push_back(slot.Symbol + " at " + askedText(probe) +
                                ": the nearest tabulated point, " + formatNumber(point) +
                                " eV, lies " + (point < probe.energy ? "below" : "above") +
                                " the " + std::string(EdgeNames[*edge]) +
                                " edge; --interpolate answers from the asked energy's side");
        }
    };
    // Every value is found, and every energy checked, before the table is written: the rows are
    // a few per element, and each curve is filled once.
    std::vector<ValuesRow> rows;
    rows.reserve(request.elements.size() * request.probes.size());
    for (int z : request.elements) {
        const CurveSlot& slot = records.curve(z);
        warningJumps.reset();
        std::array<Real, EdgeCount> jumps{};
        if (request.interpolate) {
            jumps = tableJumpEdges(slot, edges.at(z));
        }
        for (const Probe& probe : request.probes) {
            checkEnergyInTable(slot, probe.energy, askedText(probe), request.dataSet);
            if (request.interpolate) {
                rows.push_back(
                    {slot.Symbol, interpolatedValues(slot, jumps, probe.energy), probe.wavelength});
            } else {
                const FactorValues values = nearestValues(slot, probe.energy);
                rows.push_back(
                    {slot.Symbol, values, CodataWavelengthEnergyProduct / values.energy});
                nearestAcrossEdge(slot, z, probe, values.energy);
            }
        }
    }
    writeTable(PointColumns, request.format, out, [&](const RowSink& emit) {
        for (const ValuesRow& row : rows) {
            emitPoint(emit, row.symbol, row.values.energy, row.wavelength, row.values.f1,
                      row.values.f2);
        }
    });
}

// Each element's points are filled when its rows are written and dropped after, so the table of
// every element takes no more memory than that of one.
void runTable(const Request& request, const std::filesystem::path& folder, const TextSink& out) {
    ElementRecords records(request, folder);
    writeTable(PointColumns, request.format, out, [&](const RowSink& emit) {
        for (int z : request.elements) {
            const CurveSlot& slot = records.curve(z);
            const int count = std::min(slot.count(), MaxPoints);
            for (int k = 0; k < count; ++k) {
                const auto at = static_cast<std::size_t>(k);
                emitPoint(emit, slot.Symbol, slot.Energy[at],
                          CodataWavelengthEnergyProduct / slot.Energy[at], slot.F1[at],
                          slot.F2[at]);
            }
        }
    });
}

void runEdges(const Request& request, const std::filesystem::path& folder, const TextSink& out) {
    const auto edges = readEdges(request, folder);
    writeTable(EdgeColumns, request.format, out, [&](const RowSink& emit) {
        for (int z : request.elements) {
            std::array<std::string, EdgeColumns.size()> cells;
            cells[0] = spellSymbol(elementSymbol(z));
            const EdgeEnergyRow& row = edges.at(z);
            for (std::size_t k = 0; k < row.size(); ++k) {
                cells[k + 1] = formatNumber(row[k]);
            }
            emit(cells);
        }
    });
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
                       " edge at " + formatNumber(plan.edgeEnergy) + " eV" + dataSetTitle(dataSet) +
                       "\n\n" + renderTable(columns, cells, OutputFormat::Text) + "\n";
    for (const std::string& note : planNotes(plan)) {
        text += note + "\n";
    }
    return text;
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
               ", \"fp\": " + formatNumber(w.f1) + ", \"fpp\": " + formatNumber(w.f2) +
               ", \"spacing_eV\": " + formatNumber(w.spacing) +
               ", \"bijvoet_percent\": " + percentOf(w.bijvoetRatio) +
               ", \"dispersive_percent\": " +
               (w.dispersiveRatio ? percentOf(*w.dispersiveRatio) : std::string("null"));
        if (!w.source.empty()) {
            out += ", \"source\": ";
            appendJsonString(out, w.source);
        }
        if (w.f2Sigma && w.f1Sigma && w.bijvoetSigma) {
            out += ", \"fp_sigma\": " + formatNumber(*w.f1Sigma) +
                   ", \"fpp_sigma\": " + formatNumber(*w.f2Sigma) +
                   ", \"bijvoet_percent_sigma\": " + percentOf(*w.bijvoetSigma) +
                   ", \"dispersive_percent_sigma\": " +
                   (w.dispersiveSigma && w.dispersiveRatio ? percentOf(*w.dispersiveSigma)
                                                           : std::string("null"));
        }
        out += "}";
    }
    out += "],\n \"notes\": [";
    bool first = true;
    for (const std::string& note : planNotes(plan)) {
        out += first ? "" : ", ";
        appendJsonString(out, note);
        first = false;
    }
    return out + "]}\n";
}

std::string runPlan(const Request& request, const std::filesystem::path& folder) {
    ElementRecords records(request, folder);
    const auto edges = readEdges(request, folder);
    const int z = request.elements.front();
    const CurveSlot& curve = records.curve(z);
    const EdgeEnergyRow& edgeRow = edges.at(z);
    PlanRequest planRequest = request.plan;
    planRequest.edge = request.edge.value_or(preferredEdge(curve, edgeRow).value_or(0));
    const WavelengthPlan plan = planWavelengths(curve, edgeRow, planRequest);
    if (request.phasingFormat) {
        return formatPlanForPhasing(plan, *request.phasingFormat);
    }
    return formatPlan(plan, request.format, request.dataSet);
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
    case Command::Plot: {
        // A scan beside the table is scaled to the table's own data set, as in the window.
        std::vector<std::string> files{factorFileName(request.dataSet), EdgeTableFileName};
        for (const DataSet dataSet : request.dataSets) {
            if (dataSet != request.dataSet) {
                files.push_back(factorFileName(dataSet));
            }
        }
        return files;
    }
    case Command::Plan:
        return {factorFileName(request.scanFile ? scanDataSet(request) : request.dataSet),
                EdgeTableFileName};
    case Command::Table:
    case Command::Help:
        break;
    }
    return {factorFileName(request.dataSet)};
}

void runNumberCommand(const Request& request, const std::filesystem::path& folder,
                      const TextSink& out, std::vector<std::string>* warnings) {
    switch (request.command) {
    case Command::Values:
        runValues(request, folder, out, warnings);
        return;
    case Command::Table:
        runTable(request, folder, out);
        return;
    case Command::Edges:
        runEdges(request, folder, out);
        return;
    case Command::Plan:
        out(runPlan(request, folder));
        return;
    case Command::Plot:
    case Command::Scan:
    case Command::Help:
        break;
    }
}

void runNumberCommand(const Request& request, const std::filesystem::path& folder,
                      std::ostream& out, std::vector<std::string>* warnings) {
    runNumberCommand(
        request, folder,
        [&out](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        },
        warnings);
}

std::string runNumberCommand(const Request& request, const std::filesystem::path& folder,
                             std::vector<std::string>* warnings) {
    std::string text;
    runNumberCommand(
        request, folder, [&text](std::string_view piece) { text += piece; }, warnings);
    return text;
}

void checkPlotRequest(const Request& request, const std::filesystem::path& folder) {
    const std::vector<DataSet> dataSets =
        request.dataSets.empty() ? std::vector<DataSet>{request.dataSet} : request.dataSets;
    for (const DataSet dataSet : dataSets) {
        Request one = request;
        one.dataSet = dataSet;
        ElementRecords records(one, folder);
        if (request.rangeMin && request.rangeMax) {
            for (int z : request.elements) {
                checkRangeMeetsTable(records.curve(z), *request.rangeMin, *request.rangeMax,
                                     dataSet);
            }
        }
    }
    const std::string path = dataFilePath(folder, EdgeTableFileName);
    openForReading(path, path);
}

} // namespace vortela::cli
