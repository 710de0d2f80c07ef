#include "scan/ScanComparison.h"

#include "data/DataSet.h"
#include "data/EdgeEnergies.h"
#include "data/Elements.h"
#include "data/NumberText.h"
#include "plan/PlanSource.h"
#include "plan/WavelengthPlan.h"
#include "scan/ScanError.h"
#include "scan/ScanSignal.h"

namespace vortela {

namespace {

void checkScanElement(const ScanTable& table, const std::string& symbol) {
    if (!table.elementSymbol.empty() && table.elementSymbol != symbol) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": the scan is of " +
                                                     table.elementSymbol + ", not " + symbol);
    }
}

// The one edge of the requested element, where the requested data set puts it, that the
// scan's energies reach across: the edge of a scan whose file does not name one. Throws
// ScanError naming the file when they cross none or several.
std::string edgeCrossedByScan(const ScanTable& table, const ScanRequest& request,
                              const std::string& dataFolder) {
    const MeasuredScan scan = measureAbsorption(table, request.columns);
    const std::string symbol = spellSymbol(elementSymbol(request.z));
    ElementTables tables;
    try {
        tables = readElementTables(dataFolder, request.dataSet, request.z);
    } catch (const PlanError& error) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": " + error.what());
    }
    std::vector<std::string> crossed;
    for (std::size_t k = 0; k < EdgeNames.size(); ++k) {
        const Real edge = tables.edges[k];
        if (edge > 0 && scan.energy.front() < edge && edge < scan.energy.back()) {
            crossed.emplace_back(EdgeNames[k]);
        }
    }
    if (crossed.size() == 1) {
        return crossed.front();
    }
    std::string edges;
    for (std::size_t k = 0; k < crossed.size(); ++k) {
        edges += (k == 0 ? "" : k + 1 == crossed.size() ? " and " : ", ") + crossed[k];
    }
    throw ScanError(ScanErrorKind::Unusable,
                    table.fileName +
                        ": the file does not name its edge (Element.edge), and its energies, " +
                        formatFixed(scan.energy.front(), 0, 1) + " to " +
                        formatFixed(scan.energy.back(), 0, 1) + " eV, reach across " +
                        (crossed.empty() ? "no edge of " + symbol
                                         : "the " + edges + " edges of " + symbol + ", not one"));
}

// The scan as a window asks for it: the file's own edge first, then the window's, else the one
// edge of the element the scan reaches across.
ScanResult analyseScanForWindow(const ScanTable& table, const ScanRequest& request,
                                const std::string& dataFolder) {
    checkScanElement(table, spellSymbol(elementSymbol(request.z)));
    ScanOptions options;
    if (table.edgeName.empty()) {
        options.edge =
            !request.edge.empty() ? request.edge : edgeCrossedByScan(table, request, dataFolder);
    }
    options.dataSet = request.dataSet;
    options.columns = request.columns;
    return analyseScanOfElement(table, request.z, options, dataFolder);
}

DataSet shownDataSet(const ProgramState& state) {
    return dataSetOfItem(state.DataSetItem).value_or(DataSet::CromerLiberman);
}

} // namespace

ScanResult analyseScanOfElement(const ScanTable& table, int z, ScanOptions options,
                                const std::string& dataFolder) {
    const std::string symbol = spellSymbol(elementSymbol(z));
    checkScanElement(table, symbol);
    options.element = symbol;
    return analyseScanTable(table, options, dataFolder);
}

ScanResult readScanOfElement(const std::string& path, const ScanRequest& request,
                             const std::string& dataFolder) {
    return analyseScanForWindow(readScanFile(path), request, dataFolder);
}

std::optional<ScanReading> readScanAskingColumns(const std::string& path, ScanRequest request,
                                                 const std::string& dataFolder,
                                                 const ScanColumnsQuestion& askColumns) {
    const ScanTable table = readScanFile(path);
    const ScanColumnOffer offer = offerScanColumns(table);
    try {
        return ScanReading{analyseScanForWindow(table, request, dataFolder), request.columns};
    } catch (const ScanError& error) {
        if (error.kind() != ScanErrorKind::AmbiguousSignal || offer.columns.empty()) {
            throw;
        }
    }
    // The question is asked outside the handler: the dialog runs its own event loop.
    const std::optional<SignalColumns> columns = askColumns(offer);
    if (!columns) {
        return std::nullopt;
    }
    request.columns = *columns;
    return ScanReading{analyseScanForWindow(table, request, dataFolder), request.columns};
}

ScanForComparison compareScanTable(const ProgramState& state, const ScanTable& table,
                                   const ScanOptions& options, const std::string& dataFolder) {
    ScanOptions shown = options;
    shown.dataSet = shownDataSet(state);
    const ScanResult result =
        analyseScanOfElement(table, state.selection.element(1), shown, dataFolder);
    return {scanCurve(result), result.warnings};
}

std::optional<ScanForComparison> readScanForComparison(const ProgramState& state,
                                                       const std::string& path,
                                                       const std::string& dataFolder,
                                                       const ScanColumnsQuestion& askColumns) {
    ScanRequest request;
    request.z = state.selection.element(1);
    request.dataSet = shownDataSet(state);
    const std::optional<ScanReading> reading =
        readScanAskingColumns(path, request, dataFolder, askColumns);
    if (!reading) {
        return std::nullopt;
    }
    return ScanForComparison{scanCurve(reading->result), reading->result.warnings};
}

} // namespace vortela
