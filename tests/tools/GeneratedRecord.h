#pragma once

#include "data/CurveStore.h"
#include "data/FactorFile.h"
#include "data/PlotRange.h"
#include "tools/ElementSymbols.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace vortela::tools {

/// The record of z in a factor file the build made, or a test failure.
inline std::unique_ptr<CurveSlot> generatedRecord(const char* fileName, int z) {
    const std::filesystem::path file = std::filesystem::path(VORTELA_GENERATED_DATA_DIR) / fileName;
    auto slot = std::make_unique<CurveSlot>();
    PlotRange range{};
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    EXPECT_TRUE(readFactorRecord(in, fileName, elementSymbol(z), *slot, range))
        << elementSymbol(z) << " in " << file;
    return slot;
}

} // namespace vortela::tools
