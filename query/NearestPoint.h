#pragma once

#include "data/CurveStore.h"
#include "data/Real.h"

#include <optional>

namespace vortela {

/// The number (from 1) of the tabulated point of a slot chosen for an energy: the first point
/// at or above it, or the one before that when that one is strictly nearer, so a tie goes to
/// the higher point. None when the slot has no point at or above the energy.
std::optional<int> nearestPointNumber(const CurveSlot& slot, Real energy);

} // namespace vortela
