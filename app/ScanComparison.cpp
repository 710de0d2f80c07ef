#include "app/ScanComparison.h"

#include "data/DataSet.h"
#include "data/Elements.h"
#include "scan/ScanError.h"
#include "scan/ScanFile.h"

namespace vortela {

ScanResult readScanOfElement(const std::string& path, int z, DataSet dataSet,
                             const std::string& dataFolder) {
    const ScanTable table = readScanFile(path);
    const std::string symbol = spellSymbol(elementSymbol(z));
    if (!table.elementSymbol.empty() && table.elementSymbol != symbol) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": the scan is of " +
                                                     table.elementSymbol + ", not " + symbol);
    }
    ScanOptions options;
    options.element = symbol;
    options.dataSet = dataSet;
    return analyseScanTable(table, options, dataFolder);
}

ScanForComparison readScanForComparison(const ProgramState& state, const std::string& path,
                                        const std::string& dataFolder) {
    const ScanResult result = readScanOfElement(
        path, state.selection.element(1),
        dataSetOfItem(state.DataSetItem).value_or(DataSet::CromerLiberman), dataFolder);
    return {scanCurve(result), result.warnings};
}

} // namespace vortela
