/*
 * Extracts binding energies and atomic masses from tables built of "#S" blocks and prints them as
 * one text line per element. forEachElementLine does the block walk for both readers and calls
 * their lambda with the chosen data line; the lambda picks its columns and fills a map keyed by
 * atomic number. formatEdgeTable then joins the two maps and stops at an element absent from
 * either. A missing edge travels through as 0, whereas a missing mass is an error.
 */
#include "tools/EdgeTable.h"

#include "tools/ElementSymbols.h"
#include "tools/InputError.h"
#include "tools/TableText.h"

#include <optional>
#include <vector>

namespace vortela::tools {

namespace {

// Counted from 0, so this is the third field of the data line.
constexpr std::size_t AtomicMassColumn = 2;

/// Column of each edge on the data line; absent = the table does not give that edge.
using EdgeColumns = std::array<std::optional<std::size_t>, EdgeNames.size()>;

// Fallback for a block without labels: edge n is taken from column n, which relies on the table
// listing its columns in the order of EdgeNames.
EdgeColumns columnsByPosition() {
    EdgeColumns columns;
    for (std::size_t edge = 0; edge < columns.size(); ++edge) {
        columns[edge] = edge;
    }
    return columns;
}

/// Columns from a "#L K(1s1/2)  L1(2s1/2) ..." line: a name is the text before its "(".
EdgeColumns columnsByName(const std::vector<std::string_view>& fields) {
    EdgeColumns columns;
    // Starts at 1 because field 0 is the "#L" mark itself. Data lines have no such mark, so label
    // 1, say K(1s1/2), describes data column 0; that is the reason for field - 1 below.
    for (std::size_t field = 1; field < fields.size(); ++field) {
        // Without a "(" find returns npos and substr keeps the whole field, so a bare "K" matches
        // too.
        const std::string_view name = fields[field].substr(0, fields[field].find('('));
        for (std::size_t edge = 0; edge < EdgeNames.size(); ++edge) {
            // The test for an empty column lets the first of two equal labels win.
            if (name == EdgeNames[edge] && !columns[edge]) {
                columns[edge] = field - 1;
            }
        }
    }
    return columns;
}

/// Walks the "#S" blocks of a table, handing the fields of each wanted block's first data
/// line, and the block's "#L" fields, to takeLine. Blocks with Z outside 1..92 or a Z seen
/// before are passed over.
template <typename TakeLine>
void forEachElementLine(const std::vector<std::string>& lines, const std::string& source,
                        TakeLine takeLine) {
    int currentZ = 0; // the wanted block being read; 0 between blocks
    std::vector<std::string_view> labels;
    std::vector<bool> seen(LastAtomicNumber + 1, false);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index + 1);
        const std::vector<std::string_view> fields = splitFields(lines[index]);
        if (fields.empty()) {
            continue;
        }
        if (const std::optional<int> z = blockAtomicNumber(fields, source, lineNumber)) {
            // The symbol test must come first: a summary block with Z 1000 has no symbol, and the
            // short circuit keeps it from indexing seen, which ends at LastAtomicNumber.
            const bool wanted = !elementSymbol(*z).empty() && !seen[static_cast<std::size_t>(*z)];
            currentZ = wanted ? *z : 0;
            // Labels belong to one block only. Without this, a block lacking its own "#L" line
            // would be read with the columns of the block before it.
            labels.clear();
            continue;
        }
        if (fields.front() == "#L") {
            labels = fields;
            continue;
        }
        if (fields.front().starts_with('#') || currentZ == 0) {
            continue;
        }
        // Labels reach the caller only if their "#L" line stands before the data line. The views
        // point into lines, so the callee must copy whatever it wants to keep.
        takeLine(currentZ, fields, labels, lineNumber);
        // Marked here rather than at the header, so a block without a data line does not use up
        // its Z and a later block can still supply it. Resetting currentZ then skips the rest of
        // this block.
        seen[static_cast<std::size_t>(currentZ)] = true;
        currentZ = 0;
    }
}

} // namespace

std::map<int, EdgeValues> readEdgeEnergies(std::istream& in, const std::string& source) {
    std::map<int, EdgeValues> edges;
    // The temporary vector of lines lives until this call returns, which keeps the string views
    // given to the lambda valid.
    forEachElementLine(readTableLines(in, source), source,
                       [&](int z, const std::vector<std::string_view>& fields,
                           const std::vector<std::string_view>& labels, int lineNumber) {
                           const EdgeColumns columns =
                               labels.empty() ? columnsByPosition() : columnsByName(labels);
                           EdgeValues values{};
                           for (std::size_t edge = 0; edge < values.size(); ++edge) {
                               const std::optional<std::size_t> column = columns[edge];
                               // A short line is accepted: edges beyond its end keep the 0 that
                               // values was initialised with.
                               if (!column || *column >= fields.size()) {
                                   continue;
                               }
                               const double value =
                                   parseDouble(fields[*column], source, lineNumber);
                               // Negative values (-999) stand for an edge the table lacks.
                               values[edge] = value < 0.0 ? 0.0 : value;
                           }
                           edges[z] = values;
                       });
    return edges;
}

std::map<int, double> readAtomicMasses(std::istream& in, const std::string& source) {
    std::map<int, double> masses;
    forEachElementLine(readTableLines(in, source), source,
                       [&](int z, const std::vector<std::string_view>& fields,
                           const std::vector<std::string_view>&, int lineNumber) {
                           if (fields.size() <= AtomicMassColumn) {
                               throw inputErrorAt(source, lineNumber,
                                                  "no atomic mass in column 3 for " +
                                                      std::string(elementSymbol(z)));
                           }
                           masses[z] = parseDouble(fields[AtomicMassColumn], source, lineNumber);
                       });
    return masses;
}

std::string formatEdgeTable(const std::map<int, EdgeValues>& edges,
                            const std::map<int, double>& masses, std::span<const int> atomicNumbers,
                            const std::string& edgeSource, const std::string& massSource) {
    std::string text;
    for (const int z : atomicNumbers) {
        // Builds the exception without throwing it, so both lookups below share one wording and
        // differ only in the table they name.
        const auto missing = [z](const std::string& source) {
            return InputError(source + ": no entry for element " + std::to_string(z) + " (" +
                              std::string(elementSymbol(z)) + ")");
        };
        const auto edge = edges.find(z);
        if (edge == edges.end()) {
            throw missing(edgeSource);
        }
        const auto mass = masses.find(z);
        if (mass == masses.end()) {
            throw missing(massSource);
        }
        text += symbolField(z);
        text += ' ';
        text += std::to_string(z);
        text += ' ';
        text += formatTableNumber(mass->second);
        for (const double energy : edge->second) {
            text += ' ';
            text += formatTableNumber(energy);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace vortela::tools
