#pragma once

#include "data/CurveStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vortela::test {

/// One tabulated point of a hand-made curve: energy, f', f''.
struct TablePoint {
    Real energy;
    Real f1;
    Real f2;
};

/// Puts a symbol and points into a slot of the store; nothing else of the slot changes.
inline void fillSlot(CurveSlot& slot, const std::string& symbol,
                     const std::vector<TablePoint>& points) {
    slot.Symbol = symbol;
    slot.PointCount = static_cast<std::int32_t>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        slot.Energy[i] = points[i].energy;
        slot.F1[i] = points[i].f1;
        slot.F2[i] = points[i].f2;
    }
}

} // namespace vortela::test
