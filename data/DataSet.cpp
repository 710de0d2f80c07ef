/*
 * Answers questions about data sets from DataSetTable, starting from an enum value, a plain number
 * or a command-line name. Enum values index the table directly, which holds only while row order
 * matches the enum, while numbers and names give an empty optional when nothing matches.
 */
#include "data/DataSet.h"

namespace vortela {

namespace {

// Swapping the Sasaki and Henke rows, for example, would put number 2 at index 1 and stop the
// build.
constexpr bool tableIsInNumberOrder() {
    for (std::size_t index = 0; index < DataSetTable.size(); ++index) {
        if (static_cast<std::size_t>(DataSetTable[index].dataSet) != index) {
            return false;
        }
    }
    return true;
}
static_assert(tableIsInNumberOrder(), "DataSetTable[n] must be the data set numbered n");

} // namespace

const DataSetEntry& dataSetEntry(DataSet dataSet) {
    // No range check here: an integer of unknown origin must go through dataSetOfItem first.
    return DataSetTable[static_cast<std::size_t>(dataSet)];
}

std::optional<DataSet> dataSetOfItem(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(DataSetTable.size())) {
        return std::nullopt;
    }
    return DataSetTable[static_cast<std::size_t>(itemIndex)].dataSet;
}

std::optional<DataSet> dataSetNamed(std::string_view commandName) {
    // The match is exact, case included: "henke" is found, "Henke" is not.
    for (const DataSetEntry& entry : DataSetTable) {
        if (entry.commandName == commandName) {
            return entry.dataSet;
        }
    }
    return std::nullopt;
}

std::string factorFileName(DataSet dataSet) {
    return std::string(dataSetEntry(dataSet).factorFile);
}

std::string dataSetLabel(DataSet dataSet) {
    return std::string(dataSetEntry(dataSet).label);
}

std::string dataSetTitle(DataSet dataSet) {
    return " (" + std::string(dataSetEntry(dataSet).name) + ")";
}

std::string dataSetLabelOfItem(int itemIndex) {
    const auto dataSet = dataSetOfItem(itemIndex);
    return dataSet ? dataSetLabel(*dataSet) : std::string();
}

std::int32_t unavailableCountFor(DataSet dataSet) {
    return dataSetEntry(dataSet).unavailableCount;
}

} // namespace vortela
