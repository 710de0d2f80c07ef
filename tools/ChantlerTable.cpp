/*
 * Turns the text of a form-factor table into a FactorRecord, checking it on the way. Each line is
 * skipped as blank, checked as a header or split into fields; data lines then pass the energy
 * window and the order checks before a point is added. Faults in a line are thrown with its
 * number, while the number of points is judged only after the last line.
 */
#include "tools/ChantlerTable.h"

#include "data/CurveStore.h"
#include "data/Elements.h"
#include "tools/ElementSymbols.h"
#include "tools/InputError.h"
#include "tools/TableText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace vortela::tools {

namespace {

// The atomic number a header line states ("#  Se:    Z = 34;  ..."), if it states one.
std::optional<int> statedAtomicNumber(std::string_view line) {
    // Only this exact spelling counts: "Z=34" is taken as stating nothing. For "Z = 34;" the rest
    // is " 34;", and after the blanks are removed from_chars reads 34 and stops at the semicolon.
    const std::size_t at = line.find("Z =");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(at + 3);
    // With nothing but blanks left the search gives npos, and removing more than the size is
    // undefined, hence the min.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    int z = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), z);
    if (error != std::errc{} || end == rest.data()) {
        return std::nullopt;
    }
    return z;
}

// The energy in eV of a keV text, as the single-precision value nearest to the decimal times
// 1000: the exponent is shifted in the text, so the value is rounded only once.
float electronVoltsOfKiloText(std::string_view kiloText, const std::string& source, int line) {
    // "7.112" becomes "7.112e3", and "7.112e-1" becomes "7.112e2". Multiplying a parsed value by
    // 1000 instead would round in double precision and again on conversion to float.
    std::string text(kiloText);
    const std::size_t exponentAt = text.find_first_of("eE");
    if (exponentAt == std::string::npos) {
        text += "e3";
    } else {
        const std::string_view exponentText = std::string_view(text).substr(exponentAt + 1);
        const double exponent = parseDouble(exponentText, source, line);
        if (exponent != static_cast<int>(exponent) || exponent > 400 || exponent < -400) {
            throw inputErrorAt(source, line,
                               "cannot read \"" + std::string(kiloText) + "\" as a number");
        }
        text = text.substr(0, exponentAt) + "e" + std::to_string(static_cast<int>(exponent) + 3);
    }
    return parseFloat(text, source, line);
}

} // namespace

std::string chantlerTableName(int z) {
    // Two digits are a minimum: 6 gives "06.dat" and 100 gives "100.dat". Sixteen characters hold
    // even the longest int with its sign, the extension and the closing null.
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "%02d.dat", z);
    return name.data();
}

FactorRecord readChantlerTable(std::istream& in, const std::string& source, int z) {
    const std::vector<std::string> lines = readTableLines(in, source);
    FactorRecord record{z, {}};
    // Held in double precision as read, so the order check below compares the file's own values
    // rather than the rounded ones that are stored.
    std::optional<double> previousEnergy; // keV, of the last point kept
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Counted from 1 over all lines, including blank and header ones, so that messages match
        // the file.
        const int lineNumber = static_cast<int>(index + 1);
        const std::string_view line = lines[index];
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            continue;
        }
        if (line[start] == '#') {
            const std::optional<int> stated = statedAtomicNumber(line);
            // Headers without a number pass, and every '#' line is checked wherever it stands in
            // the table.
            if (stated && *stated != z) {
                throw inputErrorAt(source, lineNumber,
                                   "the header states Z = " + std::to_string(*stated) +
                                       ", the table of " + spellSymbol(elementSymbol(z)) +
                                       " (Z = " + std::to_string(z) + ") was expected");
            }
            continue;
        }
        const std::vector<std::string_view> fields = splitFields(line);
        if (fields.size() < 3) {
            throw inputErrorAt(source, lineNumber,
                               "expected at least 3 numbers (energy in keV, f1, f2), found " +
                                   std::to_string(fields.size()));
        }
        const double kiloElectronVolts = parseDouble(fields[0], source, lineNumber);
        // This product only decides whether the point lies in the window, both limits included;
        // the stored energy comes from the text.
        const double energy = kiloElectronVolts * 1000.0;
        if (energy < FactorEnergyMin || energy > FactorEnergyMax) {
            // Leaves before f1 and f2 are parsed, so a non-number there goes unnoticed outside the
            // window, and previousEnergy stays at the last point inside it.
            continue;
        }
        // Far below the window some tables repeat an energy at an edge; in it, none may.
        if (previousEnergy && kiloElectronVolts <= *previousEnergy) {
            throw inputErrorAt(source, lineNumber,
                               "energy " + std::string(fields[0]) +
                                   " keV does not lie above the line before's " +
                                   formatTableNumber(*previousEnergy) + " keV");
        }
        previousEnergy = kiloElectronVolts;
        const FactorPoint point{electronVoltsOfKiloText(fields[0], source, lineNumber),
                                static_cast<float>(parseDouble(fields[1], source, lineNumber) - z),
                                parseFloat(fields[2], source, lineNumber)};
        // Energies that differ in double precision can still meet in float. Near 7112 eV floats
        // lie about 0.0005 eV apart, so 7.112 and 7.1120001 keV both become 7112, and the stored
        // energies would no longer strictly increase.
        if (!record.points.empty() && point.energy <= record.points.back().energy) {
            throw inputErrorAt(source, lineNumber,
                               "energy " + std::string(fields[0]) +
                                   " keV cannot be told apart from the line before's in single "
                                   "precision");
        }
        record.points.push_back(point);
    }
    if (record.points.empty()) {
        throw InputError(source + ": holds no point from " + formatTableNumber(FactorEnergyMin) +
                         " to " + formatTableNumber(FactorEnergyMax) + " eV");
    }
    // Tested after the loop so that the message can give the full count.
    if (record.points.size() > static_cast<std::size_t>(MaxPoints)) {
        throw InputError(source + ": " + std::to_string(record.points.size()) + " points from " +
                         formatTableNumber(FactorEnergyMin) + " to " +
                         formatTableNumber(FactorEnergyMax) + " eV, more than the " +
                         std::to_string(MaxPoints) + " a curve holds");
    }
    return record;
}

} // namespace vortela::tools
