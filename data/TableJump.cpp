#include "data/TableJump.h"

#include <algorithm>
#include <limits>

namespace vortela {

std::optional<TableJump> findTableJump(std::span<const Real> energy, std::span<const Real> f2,
                                       Real edge) {
    if (!(edge > 0)) {
        return std::nullopt;
    }
    const std::size_t count = std::min(energy.size(), f2.size());
    const Real reach = std::max(JumpSearchReach, JumpSearchReachFraction * edge);
    // The first point at or above the reach's lower end, then the one before it.
    std::size_t first = 0;
    while (first < count && !(energy[first] >= edge - reach)) {
        ++first;
    }
    std::optional<std::size_t> jump; // the lower point of the jump
    Real largestRise = 1;
    for (std::size_t k = first > 0 ? first - 1 : 0; k + 1 < count; ++k) {
        if (energy[k] > edge + reach) {
            break;
        }
        if (energy[k + 1] < edge - reach || !(f2[k + 1] > f2[k])) {
            continue;
        }
        // A rise from nothing is the largest there can be.
        const Real rise = f2[k] > 0 ? f2[k + 1] / f2[k] : std::numeric_limits<Real>::max();
        if (rise > largestRise) {
            largestRise = rise;
            jump = k;
        }
    }
    if (!jump) {
        return std::nullopt;
    }
    const Real below = energy[*jump];
    const Real above = energy[*jump + 1];
    Real at = edge;
    if (below < above && !(edge > below && edge <= above)) {
        at = below + (above - below) / 2;
    }
    return TableJump{*jump, *jump + 1, at};
}

} // namespace vortela
