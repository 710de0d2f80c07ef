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
    const std::string symbol = ElementSymbol(z);
    if (symbol.empty()) {
        throw PlanError("There is no element with atomic number " + std::to_string(z) + ".");
    }
    ElementTables tables;
    tables.curve->Symbol = symbol;
    const std::string factorFile = FactorFileName(dataSet);
    {
        std::ifstream in = OpenForReading(inDirectory(directory, factorFile), factorFile);
        PlotRange unused;
        if (!ReadFactorRecord(in, factorFile, symbol, *tables.curve, unused)) {
            throw PlanError(SpellSymbol(symbol) + " is not in " + factorFile +
                            DataSetLabel(dataSet) + ".");
        }
    }
    std::ifstream edges =
        OpenForReading(inDirectory(directory, EdgeTableFileName), EdgeTableFileName);
    tables.edges = ReadEdgeEnergies(edges, EdgeTableFileName, symbol);
    tables.curve->Symbol = SpellSymbol(symbol);
    return tables;
}

} // namespace vortela
