#pragma once

#include "data/CurveStore.h"
#include "data/EdgeEnergies.h"
#include "tests/support/CurveFixture.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace vortela::test {

/// A hand-made "Fe" table every 10 eV from 9000 to 11000 eV around a K edge at 10000 eV: f' dips
/// to -8 at 10000, f'' jumps from 0.5 to 4 at 10010 and falls by 0.001 per eV above.
inline std::unique_ptr<CurveSlot> fineEdgeCurve() {
    std::vector<TablePoint> points;
    for (int e = 9000; e <= 11000; e += 10) {
        const double f1 = -2 - 6 / (1 + std::abs(e - 10000) / 10.0);
        const double f2 = e < 10010 ? 0.5 : 4.0 - (e - 10010) * 0.001;
        points.push_back({static_cast<Real>(e), f1, f2});
    }
    auto curve = std::make_unique<CurveSlot>();
    fillSlot(*curve, "FE", points);
    return curve;
}

/// Edges of the hand-made table: K at 10000 eV, no L1, L2 below the table, the rest unknown.
inline std::array<Real, EdgeCount> fineEdges() {
    return {10000, 0, 500, 0, 0, 0};
}

} // namespace vortela::test
