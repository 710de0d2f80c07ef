/*
 * Gives the command line its spellings of the data sets and finds a data set from one. The list is
 * built at compile time from DataSetTable with Sasaki moved to the front, and the choices text
 * follows that order.
 */
#include "cli/DataSetNames.h"

#include <array>

namespace vortela::cli {

namespace {

// The data sets as data/ lists them, the one the window starts with first.
constexpr std::array<DataSetName, DataSetTable.size()> namesDefaultFirst() {
    // The two passes split the table between them, so each entry lands once and the rest keep
    // their table order.
    std::array<DataSetName, DataSetTable.size()> names{};
    std::size_t next = 0;
    for (const DataSetEntry& entry : DataSetTable) {
        if (entry.dataSet == DataSet::Sasaki) {
            names[next++] = {entry.commandName, entry.dataSet, entry.name};
        }
    }
    for (const DataSetEntry& entry : DataSetTable) {
        if (entry.dataSet != DataSet::Sasaki) {
            names[next++] = {entry.commandName, entry.dataSet, entry.name};
        }
    }
    return names;
}

constexpr std::array Names = namesDefaultFirst();

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Only ASCII letters change, whatever the locale; other bytes pass through.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

std::span<const DataSetName> dataSetNames() {
    return Names;
}

std::optional<DataSet> dataSetNamed(std::string_view option) {
    return vortela::dataSetNamed(asciiLower(option));
}

std::string tableNameOf(DataSet dataSet) {
    return std::string(dataSetEntry(dataSet).name);
}

std::string dataSetChoices() {
    std::string text;
    for (std::size_t k = 0; k < Names.size(); ++k) {
        if (k > 0) {
            // Three names a, b and c read "a, b or c".
            text += k + 1 == Names.size() ? " or " : ", ";
        }
        text += Names[k].option;
    }
    return text;
}

int dataSetItem(DataSet dataSet) {
    // The enumerator's own value, not its position in Names.
    return static_cast<int>(dataSet);
}

} // namespace vortela::cli
