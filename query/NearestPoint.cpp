#include "query/NearestPoint.h"

#include <algorithm>
#include <cstddef>

namespace vortela {

int firstPointAtOrAbove(const CurveSlot& slot, Real energy) {
    const int count = std::min(slot.count(), MaxPoints);
    for (int k = 0; k < count; ++k) {
        if (slot.Energy[static_cast<std::size_t>(k)] >= energy) {
            return k;
        }
    }
    return count;
}

std::optional<int> nearestPointNumber(const CurveSlot& slot, Real energy) {
    return nearestPointNumberFrom(slot, energy, firstPointAtOrAbove(slot, energy));
}

std::optional<int> nearestPointNumberFrom(const CurveSlot& slot, Real energy, int firstAtOrAbove) {
    const int count = std::min(slot.count(), MaxPoints);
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
