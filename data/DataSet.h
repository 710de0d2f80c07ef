#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vortela {

/// The tabulation in use. Its number is the data set's index in DataSetTable; the first two
/// are also the item indices of the window's radio group.
enum class DataSet { BrennanCowan = 0, Sasaki = 1, Henke = 2, CromerLiberman = 3, Chantler = 4 };

/// Everything the program knows of one data set.
struct DataSetEntry {
    DataSet dataSet;
    std::string_view factorFile;   // binary factor file, a bare name in the working directory
    std::string_view label;        // names the set, with its leading blank, in titles and files
    std::string_view name;         // the set as menus list it
    std::string_view commandName;  // the set as the command line names it
    std::int32_t unavailableCount; // leading entries of UnavailableElements the set lacks
};

/// All data sets, in the order of their numbers.
inline constexpr std::array<DataSetEntry, 5> DataSetTable = {{
    {DataSet::BrennanCowan, "brcow.an", " (Brenann and Cowan)", "Brennan and Cowan",
     "brennan-cowan", 2},
    {DataSet::Sasaki, "sasaki.an", " (Sasaki)", "Sasaki", "sasaki", 11},
    {DataSet::Henke, "henke.an", " (Henke)", "Henke", "henke", 0},
    {DataSet::CromerLiberman, "crolib.an", " (Cromer-Liberman)", "Cromer-Liberman",
     "cromer-liberman", 2},
    {DataSet::Chantler, "chantler.an", " (Chantler)", "Chantler", "chantler", 0},
}};

/// The table entry of a data set.
const DataSetEntry& dataSetEntry(DataSet dataSet);

/// The data set of a number (a radio item index for the first two); none for -1 or any other
/// number.
std::optional<DataSet> dataSetOfItem(int itemIndex);

/// The data set the command line calls commandName; none for any other text.
std::optional<DataSet> dataSetNamed(std::string_view commandName);

/// The binary factor file of a data set, a bare name in the working directory.
std::string factorFileName(DataSet dataSet);

/// The text, with its leading blank, that names a data set in titles, warnings and files.
std::string dataSetLabel(DataSet dataSet);

/// The set's name in parentheses with a leading blank, " (Brennan and Cowan)": how the texts
/// of the command line, the planner and the scan name a set. The window's older texts keep
/// dataSetLabel, spelling included.
std::string dataSetTitle(DataSet dataSet);

/// DataSetLabel of a data set number, empty when no data set is chosen.
std::string dataSetLabelOfItem(int itemIndex);

/// How many leading entries of UnavailableElements a data set lacks.
std::int32_t unavailableCountFor(DataSet dataSet);

} // namespace vortela
