#include "query/NearestPoint.h"

#include <algorithm>
#include <cstddef>

namespace vortela {

std::optional<int> nearestPointNumber(const CurveSlot& slot, Real energy) {
    const int count = std::min(slot.count(), MaxPoints);
    for (int j = 1; j <= count; ++j) {
        if (slot.Energy[static_cast<std::size_t>(j - 1)] >= energy) {
            if (j == 1) {
                return j;
            }
            const Real down = energy - slot.Energy[static_cast<std::size_t>(j - 2)];
            const Real up = slot.Energy[static_cast<std::size_t>(j - 1)] - energy;
            return down >= up ? j : j - 1;
        }
    }
    return std::nullopt;
}

} // namespace vortela
