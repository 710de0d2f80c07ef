#pragma once

#include "data/DataSet.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vortela::cli {

/// How the command line names a data set, and how its messages call it.
struct DataSetName {
    // The fields come from data/DataSetTable; this only orders them for the command line.
    std::string_view option; // the value of --data-set: "sasaki"
    DataSet dataSet;
    std::string_view tableName; // "Sasaki", as in "the Sasaki table"
};

/// Every data set the command line knows, the default first.
std::span<const DataSetName> dataSetNames();

/// The data set an option value names, in any case; none for an unknown name.
std::optional<DataSet> dataSetNamed(std::string_view option);

/// The name of a data set in messages ("Sasaki").
std::string tableNameOf(DataSet dataSet);

/// The accepted option values joined for a message: "sasaki, brennan-cowan, ... or ...".
std::string dataSetChoices();

/// The number the window gives the data set (its DataSetItem).
int dataSetItem(DataSet dataSet);

} // namespace vortela::cli
