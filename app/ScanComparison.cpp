#include "app/ScanComparison.h"

#include "data/DataSet.h"
#include "data/Elements.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanError.h"
#include "scan/ScanFile.h"

namespace vortela {

ScanForComparison readScanForComparison(const ProgramState& state, const std::string& path,
                                        const std::string& dataFolder) {
    const ScanTable table = readScanFile(path);
    const std::string symbol = spellSymbol(elementSymbol(state.selection.element(1)));
    if (!table.elementSymbol.empty() && table.elementSymbol != symbol) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": the scan is of " +
                                                     table.elementSymbol + ", not " + symbol);
    }
    ScanOptions options;
    options.element = symbol;
    options.dataSet = dataSetOfItem(state.DataSetItem).value_or(DataSet::CromerLiberman);
    ScanForComparison scan;
    scan.warnings = table.warnings;
    scan.curve = scanCurve(analyseScanTable(table, options, dataFolder));
    return scan;
}

} // namespace vortela
