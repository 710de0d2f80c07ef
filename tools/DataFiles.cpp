/*
 * Turns source tables into the contents of the data files and then writes them. Small converters
 * pair openTable with a reader from another module and pass the parsed values to encodeFactorFile
 * or formatEdgeTable, so each result is a finished string in memory. makeDataFiles runs these
 * converters, adds the computed set, and touches the output folder last. Exceptions from the
 * readers pass straight through it, while points dropped from the computed set come back as text.
 */
#include "tools/DataFiles.h"

#include "tools/ChantlerTable.h"
#include "tools/CromerLiberman.h"
#include "tools/EdgeTable.h"
#include "tools/ElementSymbols.h"
#include "tools/FactorTable.h"
#include "tools/HenkeTable.h"
#include "tools/InputError.h"
#include "tools/OutputFile.h"

#include "data/DataSet.h"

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

// Joins dir and name into source, which serves both as the path to open and as the prefix of later
// error messages. Binary mode hands line ends to the readers as they stand in the file.
Table openTable(const std::filesystem::path& dir, const std::string& name) {
    Table table{(dir / name).string(), {}};
    // Cleared first because successful calls do not reset errno, so an old value could be reported
    // as the reason here. Streams need not set it at all, hence the fixed text as a fallback.
    errno = 0;
    table.stream.open(table.source, std::ios::binary);
    if (!table.stream) {
        const std::string reason =
            errno != 0 ? std::generic_category().message(errno) : std::string("cannot open");
        throw InputError(table.source + ": " + reason);
    }
    return table;
}

std::string convertFactorTable(const std::filesystem::path& dabaxDir, const char* name,
                               DataSet dataSet) {
    Table table = openTable(dabaxDir, name);
    return encodeFactorFile(readFactorTable(table.stream, table.source),
                            dataSetEntry(dataSet).commandName);
}

std::string convertEdgeTables(const std::filesystem::path& dabaxDir) {
    // Both Table objects stay in scope to the end, since formatEdgeTable needs their source names
    // to say which table lacks an element.
    Table edgeTable = openTable(dabaxDir, BindingEnergyTable);
    const std::map<int, EdgeValues> edges = readEdgeEnergies(edgeTable.stream, edgeTable.source);
    Table massTable = openTable(dabaxDir, AtomicConstantsTable);
    const std::map<int, double> masses = readAtomicMasses(massTable.stream, massTable.source);
    // Counting up from 1 fixes the line order of the result and makes an entry in both tables
    // compulsory for each element.
    std::vector<int> atomicNumbers(LastAtomicNumber);
    std::iota(atomicNumbers.begin(), atomicNumbers.end(), 1);
    return formatEdgeTable(edges, masses, atomicNumbers, edgeTable.source, massTable.source);
}

/// Reads one table per element, 1..92, named by tableName in dir, and encodes the records.
std::string convertElementTables(const std::filesystem::path& dir, std::string (*tableName)(int),
                                 FactorRecord (*readTable)(std::istream&, const std::string&, int),
                                 DataSet dataSet) {
    std::vector<FactorRecord> records;
    for (int z = 1; z <= LastAtomicNumber; ++z) {
        // Opened inside the loop, so each table is closed before the next one is opened; a missing
        // or faulty table ends the whole conversion.
        Table table = openTable(dir, tableName(z));
        records.push_back(readTable(table.stream, table.source, z));
    }
    return encodeFactorFile(records, dataSetEntry(dataSet).commandName);
}

} // namespace

std::vector<std::string> makeDataFiles(const std::filesystem::path& dabaxDir,
                                       const std::filesystem::path& henkeDir,
                                       const std::filesystem::path& chantlerDir,
                                       const std::filesystem::path& outDir) {
    const std::string brennanCowan =
        convertFactorTable(dabaxDir, BrennanCowanTable, DataSet::BrennanCowan);
    const std::string sasaki = convertFactorTable(dabaxDir, SasakiTable, DataSet::Sasaki);
    const std::string edges = convertEdgeTables(dabaxDir);
    const std::string henke =
        convertElementTables(henkeDir, henkeTableName, readHenkeTable, DataSet::Henke);
    const std::string chantler =
        convertElementTables(chantlerDir, chantlerTableName, readChantlerTable, DataSet::Chantler);
    std::vector<FactorRecord> computedRecords;
    std::vector<std::string> droppedPoints;
    // The reference is non-const so that the record's points can be moved out; dropped is a
    // separate member and stays usable after that move.
    for (ComputedRecord& computed : computeCromerLibermanSet()) {
        computedRecords.push_back(std::move(computed.record));
        for (const DroppedPoint& dropped : computed.dropped) {
            droppedPoints.push_back(std::string(CromerLibermanFile) + ": left out " +
                                    droppedPointText(dropped));
        }
    }
    const std::string cromerLiberman =
        encodeFactorFile(computedRecords, dataSetEntry(DataSet::CromerLiberman).commandName);

    std::error_code error;
    // A folder that already exists sets no error. The error_code form lets the message below start
    // with the path, as the table errors do.
    std::filesystem::create_directories(outDir, error);
    if (error) {
        throw std::runtime_error(outDir.string() +
                                 ": cannot create the folder: " + error.message());
    }
    writeFileAtomically(outDir / BrennanCowanFile, brennanCowan);
    writeFileAtomically(outDir / SasakiFile, sasaki);
    writeFileAtomically(outDir / EdgeFile, edges);
    writeFileAtomically(outDir / HenkeFile, henke);
    writeFileAtomically(outDir / ChantlerFile, chantler);
    writeFileAtomically(outDir / CromerLibermanFile, cromerLiberman);
    return droppedPoints;
}

} // namespace vortela::tools
