#include "data/DataSet.h"

namespace vortela {

std::optional<DataSet> dataSetOfItem(int itemIndex) {
    switch (itemIndex) {
    case 0:
        return DataSet::BrennanCowan;
    case 1:
        return DataSet::Sasaki;
    default:
        return std::nullopt;
    }
}

std::string factorFileName(DataSet dataSet) {
    return dataSet == DataSet::BrennanCowan ? "brcow.an" : "sasaki.an";
}

std::string dataSetLabel(DataSet dataSet) {
    return dataSet == DataSet::BrennanCowan ? " (Brenann and Cowan)" : " (Sasaki)";
}

std::string dataSetLabelOfItem(int itemIndex) {
    const auto dataSet = dataSetOfItem(itemIndex);
    return dataSet ? dataSetLabel(*dataSet) : std::string();
}

std::int32_t unavailableCountFor(DataSet dataSet) {
    return dataSet == DataSet::BrennanCowan ? 2 : 11;
}

} // namespace vortela
