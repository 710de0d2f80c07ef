#pragma once

#include "data/Real.h"

#include <array>

namespace vortela {

inline constexpr int EdgeCount = 6;

/// Names of the six absorption edges, in the order they are stored.
inline constexpr std::array<const char*, EdgeCount> EdgeNames = {"K", "L1", "L2", "L3", "M1", "M2"};

/// Per selection slot, the K, L1, L2, L3, M1 and M2 edge energies in eV; 0 means none known.
struct EdgeEnergies {
    std::array<std::array<Real, EdgeCount>, 2> Slots{};

    std::array<Real, EdgeCount>& slot(int k) { return Slots[static_cast<std::size_t>(k - 1)]; }
    const std::array<Real, EdgeCount>& slot(int k) const {
        return Slots[static_cast<std::size_t>(k - 1)];
    }
};

} // namespace vortela
