#include "tools/DataFiles.h"

#include "tools/CromerLiberman.h"
#include "tools/EdgeTable.h"
#include "tools/ElementSymbols.h"
#include "tools/FactorTable.h"
#include "tools/HenkeTable.h"
#include "tools/InputError.h"
#include "tools/OutputFile.h"

#include <cerrno>
#include <fstream>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

namespace vortela::tools {

namespace {

/// An opened table with the name its errors carry.
struct Table {
    std::string source;
    std::ifstream stream;
};

Table OpenTable(const std::filesystem::path& dir, const std::string& name) {
    Table table{(dir / name).string(), {}};
    errno = 0;
    table.stream.open(table.source, std::ios::binary);
    if (!table.stream) {
        const std::string reason =
            errno != 0 ? std::generic_category().message(errno) : std::string("cannot open");
        throw InputError(table.source + ": " + reason);
    }
    return table;
}

std::string ConvertFactorTable(const std::filesystem::path& dabaxDir, const char* name) {
    Table table = OpenTable(dabaxDir, name);
    return EncodeFactorFile(ReadFactorTable(table.stream, table.source));
}

std::string ConvertEdgeTables(const std::filesystem::path& dabaxDir) {
    Table edgeTable = OpenTable(dabaxDir, BindingEnergyTable);
    const std::map<int, EdgeValues> edges = ReadEdgeEnergies(edgeTable.stream, edgeTable.source);
    Table massTable = OpenTable(dabaxDir, AtomicConstantsTable);
    const std::map<int, double> masses = ReadAtomicMasses(massTable.stream, massTable.source);
    std::vector<int> atomicNumbers(LastAtomicNumber);
    std::iota(atomicNumbers.begin(), atomicNumbers.end(), 1);
    return FormatEdgeTable(edges, masses, atomicNumbers, edgeTable.source, massTable.source);
}

std::string ConvertHenkeTables(const std::filesystem::path& henkeDir) {
    std::vector<FactorRecord> records;
    for (int z = 1; z <= LastAtomicNumber; ++z) {
        Table table = OpenTable(henkeDir, henkeTableName(z));
        records.push_back(readHenkeTable(table.stream, table.source, z));
    }
    return EncodeFactorFile(records);
}

} // namespace

void MakeDataFiles(const std::filesystem::path& dabaxDir, const std::filesystem::path& henkeDir,
                   const std::filesystem::path& outDir) {
    const std::string brennanCowan = ConvertFactorTable(dabaxDir, BrennanCowanTable);
    const std::string sasaki = ConvertFactorTable(dabaxDir, SasakiTable);
    const std::string edges = ConvertEdgeTables(dabaxDir);
    const std::string henke = ConvertHenkeTables(henkeDir);
    const std::string cromerLiberman = EncodeFactorFile(computeCromerLibermanSet());

    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        throw std::runtime_error(outDir.string() +
                                 ": cannot create the folder: " + error.message());
    }
    WriteFileAtomically(outDir / BrennanCowanFile, brennanCowan);
    WriteFileAtomically(outDir / SasakiFile, sasaki);
    WriteFileAtomically(outDir / EdgeFile, edges);
    WriteFileAtomically(outDir / HenkeFile, henke);
    WriteFileAtomically(outDir / CromerLibermanFile, cromerLiberman);
}

} // namespace vortela::tools
