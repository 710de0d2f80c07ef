#include "data/DataSet.h"

namespace vortela {

std::optional<DataSet> DataSetOfItem(int itemIndex) {
    switch (itemIndex) {
    case 0:
        return DataSet::BrennanCowan;
    case 1:
        return DataSet::Sasaki;
    default:
        return std::nullopt;
    }
}

std::string FactorFileName(DataSet dataSet) {
    return dataSet == DataSet::BrennanCowan ? "brcow.an" : "sasaki.an";
}

std::string DataSetLabel(DataSet dataSet) {
    return dataSet == DataSet::BrennanCowan ? " (Brenann and Cowan)" : " (Sasaki)";
}

std::string DataSetLabelOfItem(int itemIndex) {
    const auto dataSet = DataSetOfItem(itemIndex);
    return dataSet ? DataSetLabel(*dataSet) : std::string();
}

std::int32_t UnavailableCountFor(DataSet dataSet) {
    return dataSet == DataSet::BrennanCowan ? 2 : 11;
}

} // namespace vortela
