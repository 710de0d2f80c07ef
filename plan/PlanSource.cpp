#include "plan/PlanSource.h"

#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FactorFile.h"
#include "data/MappedFile.h"
#include "data/PlotRange.h"
#include "plan/WavelengthPlan.h"

#include <filesystem>
#include <string_view>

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
    // Both files are mapped and read in place: the element index leads to the one record, so
    // only its pages and the index's are touched, however large the file.
    {
        const MappedFile file(inDirectory(directory, factorFile), factorFile);
        PlotRange unused;
        if (!findFactorRecord(file.bytes(), factorFile, symbol, *tables.curve, unused)) {
            throw PlanError(spellSymbol(symbol) + " is not in " + factorFile +
                            dataSetTitle(dataSet) + ".");
        }
    }
    const MappedFile edges(inDirectory(directory, EdgeTableFileName), EdgeTableFileName);
    tables.edges = readEdgeEnergies(
        std::string_view(reinterpret_cast<const char*>(edges.bytes().data()), edges.bytes().size()),
        EdgeTableFileName, symbol);
    tables.curve->Symbol = spellSymbol(symbol);
    return tables;
}

} // namespace vortela
