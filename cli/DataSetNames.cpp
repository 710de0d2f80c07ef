#include "cli/DataSetNames.h"


#include <array>

namespace vortela::cli {

namespace {

// One line per data set; the first is the one the window starts with.
constexpr std::array Names = {
    DataSetName{"sasaki", DataSet::Sasaki, "Sasaki"},
    DataSetName{"brennan-cowan", DataSet::BrennanCowan, "Brennan and Cowan"},
};

// More radio items than any window will hold.
constexpr int ItemSearchLimit = 64;

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

std::span<const DataSetName> dataSetNames() { return Names; }

std::optional<DataSet> dataSetNamed(std::string_view option) {
    const std::string lower = asciiLower(option);
    for (const DataSetName& name : Names) {
        if (name.option == lower) {
            return name.dataSet;
        }
    }
    return std::nullopt;
}

std::string tableNameOf(DataSet dataSet) {
    for (const DataSetName& name : Names) {
        if (name.dataSet == dataSet) {
            return std::string(name.tableName);
        }
    }
    return {};
}

std::string dataSetChoices() {
    std::string text;
    for (std::size_t k = 0; k < Names.size(); ++k) {
        if (k > 0) {
            text += k + 1 == Names.size() ? " or " : ", ";
        }
        text += Names[k].option;
    }
    return text;
}

int dataSetItem(DataSet dataSet) {
    for (int item = 0; item < ItemSearchLimit; ++item) {
        if (dataSetOfItem(item) == dataSet) {
            return item;
        }
    }
    return -1;
}

} // namespace vortela::cli
