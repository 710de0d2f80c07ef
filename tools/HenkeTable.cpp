/*
 * Reads one element's table of total forward factors into a FactorRecord, converting each kept f1
 * to f' on the way. readHenkeTable decides line by line whether it has a header, a point outside
 * the window or a point to store, and it fails if nothing was stored. henkeTableName supplies the
 * matching file name for a caller that goes through the elements.
 */
#include "tools/HenkeTable.h"

#include "tools/ElementSymbols.h"
#include "tools/InputError.h"
#include "tools/TableText.h"

#include <cctype>

namespace vortela::tools {

namespace {

// The tables mark energies without an f1 (below 29 eV) with this value.
constexpr double NoValueMark = -9999.0;

// The field must not be empty, as front() is called on it. The cast is needed because isdigit is
// undefined for negative char values.
bool startsLikeANumber(std::string_view field) {
    const char first = field.front();
    return std::isdigit(static_cast<unsigned char>(first)) != 0 || first == '.' || first == '-' ||
           first == '+';
}

} // namespace

std::string henkeTableName(int z) {
    std::string name = elementSymbol(z);
    for (char& letter : name) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return name + ".nff";
}

FactorRecord readHenkeTable(std::istream& in, const std::string& source, int z) {
    const std::vector<std::string> lines = readTableLines(in, source);
    FactorRecord record{z, {}};
    bool headerAllowed = true;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index + 1);
        const std::vector<std::string_view> fields = splitFields(lines[index]);
        if (fields.empty()) {
            continue;
        }
        // Only the first line may be the column header ("E(eV) f1 f2").
        const bool header = headerAllowed && !startsLikeANumber(fields.front());
        // Cleared by the first line that is not blank, header or not. A table may thus start
        // directly with data, and a later line of text is treated as data.
        headerAllowed = false;
        if (header) {
            continue;
        }
        if (fields.size() < 3) {
            throw inputErrorAt(source, lineNumber,
                               "expected 3 numbers (energy, f1, f2), found " +
                                   std::to_string(fields.size()));
        }
        const double energy = parseDouble(fields[0], source, lineNumber);
        if (energy < FactorEnergyMin || energy > HenkeEnergyMax) {
            continue;
        }
        // Parsed only once the energy is known to be in the window, so the marks at low energies
        // do no harm. The mark is a whole number that a double holds exactly, which makes the
        // equality test below reliable.
        const double f1 = parseDouble(fields[1], source, lineNumber);
        if (f1 == NoValueMark) {
            throw inputErrorAt(source, lineNumber,
                               "f1 has no value (" + std::string(fields[1]) + ")");
        }
        // The subtraction is done in double and rounded to single precision once: for z = 26, an
        // f1 of 24.5 is stored as -1.5. f'' is kept as the table gives it.
        record.points.push_back(FactorPoint{parseFloat(fields[0], source, lineNumber),
                                            static_cast<float>(f1 - z),
                                            parseFloat(fields[2], source, lineNumber)});
    }
    if (record.points.empty()) {
        throw InputError(source + ": holds no point from " + formatTableNumber(FactorEnergyMin) +
                         " to " + formatTableNumber(HenkeEnergyMax) + " eV");
    }
    return record;
}

} // namespace vortela::tools
