/*
 * Reads a scan file and analyses it for one requested element, asking for the signal columns when
 * the file leaves them open. The entry points share one analysis step, which checks the table
 * against the request before passing it on. The comparison path builds its request from the
 * program state, goes through the asking path and reduces the result to a curve with its warnings.
 * Failures travel as ScanError, while an empty optional means that the column question got no
 * answer.
 */
#include "app/ScanComparison.h"

#include "data/DataSet.h"
#include "data/Elements.h"
#include "scan/ScanError.h"
#include "scan/ScanFile.h"

namespace vortela {

namespace {

ScanResult analyseScanOfElement(const ScanTable& table, const ScanRequest& request,
                                const std::string& dataFolder) {
    const std::string symbol = spellSymbol(elementSymbol(request.z));
    // A file that names no element passes this check and is taken to be of the requested one.
    if (!table.elementSymbol.empty() && table.elementSymbol != symbol) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": the scan is of " +
                                                     table.elementSymbol + ", not " + symbol);
    }
    if (table.edgeName.empty() && request.edge.empty()) {
        // The reader's own words ask for an option the window has no place for.
        throw ScanError(ScanErrorKind::Unusable,
                        table.fileName +
                            ": the file does not name its edge (Element.edge), and this window "
                            "has no edge chosen to take in its place");
    }
    ScanOptions options;
    options.element = symbol;
    // The file's own edge wins: the requested one is handed on only when the file names none.
    options.edge = table.edgeName.empty() ? request.edge : std::string();
    options.dataSet = request.dataSet;
    options.columns = request.columns;
    return analyseScanTable(table, options, dataFolder);
}

} // namespace

ScanResult readScanOfElement(const std::string& path, const ScanRequest& request,
                             const std::string& dataFolder) {
    return analyseScanOfElement(readScanFile(path), request, dataFolder);
}

std::optional<ScanReading> readScanAskingColumns(const std::string& path, ScanRequest request,
                                                 const std::string& dataFolder,
                                                 const ScanColumnsQuestion& askColumns) {
    // The file is read once, and both attempts work on this table, so they see the same data even
    // if the file changes while the question is open.
    const ScanTable table = readScanFile(path);
    const ScanColumnOffer offer = offerScanColumns(table);
    try {
        // Columns already in the request are tried first, so a scan read again with an earlier
        // answer need not ask again.
        return ScanReading{analyseScanOfElement(table, request, dataFolder), request.columns};
    } catch (const ScanError& error) {
        // Only an ambiguous signal with columns to offer leads to the question. Other errors, such
        // as a wrong element, go on to the caller, as choosing columns would not cure them.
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
    // An error from this second attempt reaches the caller; the question is not repeated. The
    // columns are returned with the result so that the caller can keep them.
    return ScanReading{analyseScanOfElement(table, request, dataFolder), request.columns};
}

std::optional<ScanForComparison> readScanForComparison(const ProgramState& state,
                                                       const std::string& path,
                                                       const std::string& dataFolder,
                                                       const ScanColumnsQuestion& askColumns) {
    ScanRequest request;
    // Only the element in slot 1 is compared. No edge is set here, so the scan file is expected to
    // name its own.
    request.z = state.selection.element(1);
    // An item that stands for no data set falls back to Cromer-Liberman.
    request.dataSet = dataSetOfItem(state.DataSetItem).value_or(DataSet::CromerLiberman);
    const std::optional<ScanReading> reading =
        readScanAskingColumns(path, request, dataFolder, askColumns);
    if (!reading) {
        return std::nullopt;
    }
    return ScanForComparison{scanCurve(reading->result), reading->result.warnings};
}

} // namespace vortela
