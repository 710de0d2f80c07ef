#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vortela {

/// The tabulation in use, chosen by the radio group's item index.
enum class DataSet { BrennanCowan = 0, Sasaki = 1 };

/// The data set of a radio item index; none for -1 or any other index.
std::optional<DataSet> dataSetOfItem(int itemIndex);

/// The binary factor file of a data set, a bare name in the working directory.
std::string factorFileName(DataSet dataSet);

/// The text, with its leading blank, that names a data set in titles, warnings and files.
std::string dataSetLabel(DataSet dataSet);

/// DataSetLabel of a radio item index, empty when no data set is chosen.
std::string dataSetLabelOfItem(int itemIndex);

/// How many leading entries of UnavailableElements a data set lacks.
std::int32_t unavailableCountFor(DataSet dataSet);

} // namespace vortela
