/*
 * Scans a slot's points linearly, so the first match in file order wins even in unsorted data.
 */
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
    // As an index past the end, count makes nearestPointNumberFrom return none.
    return count;
}

std::optional<int> nearestPointNumber(const CurveSlot& slot, Real energy) {
    return nearestPointNumberFrom(slot, energy, firstPointAtOrAbove(slot, energy));
}

} // namespace vortela
