#include "plan/PlanSource.h"

#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FactorFile.h"
#include "data/FileError.h"
#include "data/PlotRange.h"
#include "plan/WavelengthPlan.h"

#include <filesystem>

namespace vortela {

namespace {

std::string inDirectory(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : (std::filesystem::path(directory) / name).string();
}

} // namespace

ElementTables readElementTables(const std::string& directory, DataSet dataSet, int z) {
    const std::string symbol = elementSymbol(z);
    if (symbol.empty()) {
        throw PlanError("There is no element with atomic number " + std::to_string(z) + ".");
    }
    ElementTables tables;
    tables.curve->Symbol = symbol;
    const std::string factorFile = factorFileName(dataSet);
    {
        std::istringstream in = openForReading(inDirectory(directory, factorFile), factorFile);
        PlotRange unused;
        if (!readFactorRecord(in, factorFile, symbol, *tables.curve, unused)) {
            throw PlanError(spellSymbol(symbol) + " is not in " + factorFile +
                            dataSetTitle(dataSet) + ".");
        }
    }
    std::istringstream edges =
        openForReading(inDirectory(directory, EdgeTableFileName), EdgeTableFileName);
    tables.edges = readEdgeEnergies(edges, EdgeTableFileName, symbol);
    tables.curve->Symbol = spellSymbol(symbol);
    return tables;
}

} // namespace vortela
