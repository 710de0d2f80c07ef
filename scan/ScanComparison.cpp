#include "scan/ScanComparison.h"

#include "data/DataSet.h"
#include "data/Elements.h"
#include "scan/ScanError.h"

namespace vortela {

ScanResult analyseScanOfElement(const ScanTable& table, int z, ScanOptions options,
                                const std::string& dataFolder) {
    const std::string symbol = spellSymbol(elementSymbol(z));
    if (!table.elementSymbol.empty() && table.elementSymbol != symbol) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": the scan is of " +
                                                     table.elementSymbol + ", not " + symbol);
    }
    options.element = symbol;
    return analyseScanTable(table, options, dataFolder);
}

ScanResult readScanOfElement(const std::string& path, int z, const ScanOptions& options,
                             const std::string& dataFolder) {
    return analyseScanOfElement(readScanFile(path), z, options, dataFolder);
}

ScanForComparison compareScanTable(const ProgramState& state, const ScanTable& table,
                                   const ScanOptions& options, const std::string& dataFolder) {
    ScanOptions shown = options;
    shown.dataSet = dataSetOfItem(state.DataSetItem).value_or(DataSet::CromerLiberman);
    const ScanResult result =
        analyseScanOfElement(table, state.selection.element(1), shown, dataFolder);
    return {scanCurve(result), result.warnings};
}

ScanForComparison readScanForComparison(const ProgramState& state, const std::string& path,
                                        const std::string& dataFolder) {
    return compareScanTable(state, readScanFile(path), ScanOptions{}, dataFolder);
}

} // namespace vortela
