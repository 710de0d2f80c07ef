/*
 * Carries a scan, from a file or a ready table, to the analysis, holds it to one element, and
 * gives back factors or a curve to draw beside the table's. Calls run inwards:
 * readScanForComparison builds a request from the program state, readScanAskingColumns reads the
 * file and may ask for columns, analyseScanForWindow makes the options, and analyseScanOfElement
 * fixes the element and starts the analysis. A ScanError goes on to the caller, except an
 * ambiguous signal that the column question can settle.
 */
#include "scan/ScanComparison.h"

#include "data/DataSet.h"
#include "data/Elements.h"
#include "scan/ScanError.h"

namespace vortela {

namespace {

void checkScanElement(const ScanTable& table, const std::string& symbol) {
    // A header without an element passes, as it contradicts nothing. Otherwise the spellings must
    // agree exactly, so symbol has to come from spellSymbol (Se, not SE).
    if (!table.elementSymbol.empty() && table.elementSymbol != symbol) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": the scan is of " +
                                                     table.elementSymbol + ", not " + symbol);
    }
}

// The scan as a window asks for it: the file's own edge first, then the window's, else the one
// edge of the element the scan reaches across.
ScanResult analyseScanForWindow(const ScanTable& table, const ScanRequest& request,
                                const std::string& dataFolder) {
    checkScanElement(table, spellSymbol(elementSymbol(request.z)));
    ScanOptions options;
    // An edge in the options would win over the file's, so the request's edge is handed on only
    // when the header names none.
    options.edge = table.edgeName.empty() ? request.edge : std::string();
    options.edgeFromEnergies = true;
    options.dataSet = request.dataSet;
    options.columns = request.columns;
    options.ranges = request.ranges;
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
    // Replaces whatever element the options hold; options is a copy, so the caller's own stay as
    // they were.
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
        // Choosing columns cannot cure any other fault, nor a table that holds nothing beside the
        // energy, so these go on to the caller.
        if (error.kind() != ScanErrorKind::AmbiguousSignal || offer.columns.empty()) {
            throw;
        }
    }
    // The question is asked outside the handler: the dialog runs its own event loop.
    const std::optional<SignalColumns> columns = askColumns(offer);
    if (!columns) {
        return std::nullopt;
    }
    // The second attempt uses the table already in memory. A ScanError from it is not caught, so
    // the question is put at most once.
    request.columns = *columns;
    ScanReading reading{analyseScanForWindow(table, request, dataFolder), request.columns};
    // The user has just chosen among the unnamed columns: no need to hear of them again.
    std::erase_if(reading.result.warnings, isUnnamedColumnWarning);
    return reading;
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
    // Edge, columns and fit ranges stay at their defaults, which leaves them to the file and the
    // analysis.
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
