#pragma once

#include <array>
#include <cstdint>

namespace vortela {

/// The two selection slots: atomic numbers in the order of selection, -1 for an empty slot.
/// Invariant: slots 1..SelectionCount are filled and every slot above holds -1.
struct Selection {
    std::array<std::int32_t, 2> SelectedElements{-1, -1};
    std::int32_t SelectionCount = 0;

    std::int32_t& element(int k) { return SelectedElements[static_cast<std::size_t>(k - 1)]; }
    std::int32_t element(int k) const { return SelectedElements[static_cast<std::size_t>(k - 1)]; }
};

} // namespace vortela
