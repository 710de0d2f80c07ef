#pragma once

#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/EdgeEnergies.h"

#include <array>
#include <memory>
#include <string>

namespace vortela {

/// The tabulated points and the edge energies of one element in one data set.
struct ElementTables {
    std::unique_ptr<CurveSlot> curve = std::make_unique<CurveSlot>();
    std::array<Real, EdgeCount> edges{};
};

/// Reads the points of element z (1..92) from the factor file of dataSet and its edges from the
/// edge table, both found by their bare names in directory (the working directory when empty),
/// through the same readers as the window's load.
///
/// Throws PlanError when z is no element or the factor file holds no record for it;
/// std::system_error and FileFormatError, naming the file, when a file cannot be read.
ElementTables readElementTables(const std::string& directory, DataSet dataSet, int z);

} // namespace vortela
