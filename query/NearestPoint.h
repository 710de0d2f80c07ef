#pragma once

#include "data/CurveStore.h"
#include "data/Real.h"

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
/// known (from firstPointAtOrAbove, or a faster search over points in ascending order).
std::optional<int> nearestPointNumberFrom(const CurveSlot& slot, Real energy, int firstAtOrAbove);

} // namespace vortela
