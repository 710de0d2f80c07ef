#include "cli/Commands.h"

#include "cli/DataFolder.h"
#include "cli/FactorValues.h"
#include "cli/MappedFile.h"
#include "cli/NumberFormat.h"
#include "cli/OutputTable.h"
#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FileError.h"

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
    std::ifstream in = openForReading(path, path);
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
    return probe.byWavelength
               ? probe.asked + " \xC3\x85 (" + formatNumber(probe.energy) + " eV)"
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

} // namespace

std::vector<std::string> neededDataFiles(const Request& request) {
    switch (request.command) {
    case Command::Edges:
        return {EdgeTableFileName};
    case Command::Values:
        if (request.interpolate) {
            return {factorFileName(request.dataSet), EdgeTableFileName};
        }
        return {factorFileName(request.dataSet)};
    case Command::Plot:
        return {factorFileName(request.dataSet), EdgeTableFileName};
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
    case Command::Plot:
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
