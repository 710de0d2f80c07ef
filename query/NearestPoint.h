#pragma once

#include "data/CurveStore.h"
#include "data/Real.h"

#include <cstddef>
#include <optional>

namespace vortela {

/// The index (from 0) of the first of a slot's usable points whose energy is at or above the
/// given one, in file order; the number of usable points when none is.
int firstPointAtOrAbove(const CurveSlot& slot, Real energy);

/// The number (from 1) of the tabulated point of a slot chosen for an energy: the first point
/// at or above it, or the one before that when that one is strictly nearer, so a tie goes to
/// the higher point. None when the slot has no point at or above the energy.
std::optional<int> nearestPointNumber(const CurveSlot& slot, Real energy);

/// nearestPointNumber when the index of the first point at or above the energy is already
/// known (from firstPointAtOrAbove, or a faster search over points in ascending order). Defined
/// here so that a loop over many energies can inline it.
inline std::optional<int> nearestPointNumberFrom(const CurveSlot& slot, Real energy,
                                                 int firstAtOrAbove) {
    const int count = slot.count() < MaxPoints ? slot.count() : MaxPoints;
    if (firstAtOrAbove < 0 || firstAtOrAbove >= count) {
        return std::nullopt;
    }
    const int j = firstAtOrAbove + 1;
    if (j == 1) {
        return j;
    }
    const Real down = energy - slot.Energy[static_cast<std::size_t>(j - 2)];
    const Real up = slot.Energy[static_cast<std::size_t>(j - 1)] - energy;
    return down >= up ? j : j - 1;
}

} // namespace vortela
