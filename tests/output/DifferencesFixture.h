#pragma once

#include "data/ProgramState.h"
#include "tests/support/CurveFixture.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vortela::testing {

using test::TablePoint;

using Edges = std::array<Real, EdgeCount>;

/// Fills slot k with the points, their extremes as the loader keeps them, and the edges.
inline void setSlot(ProgramState& state, int k, const std::string& symbol,
                    const std::vector<TablePoint>& points, const Edges& edges = {}) {
    CurveSlot& slot = state.Curves.slot(k);
    test::fillSlot(slot, symbol, points);
    const auto byF1 = [](const TablePoint& a, const TablePoint& b) { return a.f1 < b.f1; };
    const auto byF2 = [](const TablePoint& a, const TablePoint& b) { return a.f2 < b.f2; };
    slot.F1Min = std::min_element(points.begin(), points.end(), byF1)->f1;
    slot.F2Max = std::max_element(points.begin(), points.end(), byF2)->f2;
    state.Edges.slot(k) = edges;
}

inline std::unique_ptr<ProgramState> makeState(Real energyMin, Real energyMax) {
    auto state = std::make_unique<ProgramState>();
    state->Plot.EnergyMin = energyMin;
    state->Plot.EnergyMax = energyMax;
    state->selection.SelectionCount = 2;
    return state;
}

/// Two elements of different energies on the window 4000 to 13990 eV, whose grid step is
/// exactly 10 eV, so grid point i lies at 4000 + 10 (i − 1).
///
/// Fe (slot 1): starts at the window's start and ends inside it at 12000; K edge at 7153
/// between 7100 and 7200, L1 at 10003 between 9000 and 12000, L3 outside the window, M1 at
/// 13004 beyond the table. F1Min −6 (at 7100), F2Max 12 (at 7200).
///
/// Cu (slot 2): its first point lies below the window and its last above, so its in-window
/// points run from 4500 to 9500; two points at 9000; K edge at 10001 (on Fe's L1 grid point),
/// L1 at 5000 between its first two in-window points, L2 at 4025 (half-way between two grid
/// points), L3 at 9200 above the doubled energy. F1Min −7, F2Max 4.2.
inline std::unique_ptr<ProgramState> twoElementState() {
    auto state = makeState(4000, 13990);
    setSlot(*state, 1, "Fe",
            {{4000, -1.0, 4.0},
             {6000, -3.0, 3.0},
             {7000, -5.0, 2.0},
             {7100, -6.0, 1.5},
             {7200, -2.0, 12.0},
             {9000, -1.5, 10.0},
             {12000, -0.5, 8.0}},
            {7153, 10003, 0, 20000, 13004, 0});
    setSlot(*state, 2, "Cu",
            {{3000, -0.2, 0.5},
             {4500, -0.4, 0.6},
             {5500, -0.6, 0.7},
             {9000, -2.0, 3.0},
             {9000, -7.0, 4.0},
             {9500, -6.5, 4.2},
             {14500, -1.0, 3.5}},
            {10001, 5000, 4025, 9200, 0, 0});
    return state;
}

} // namespace vortela::testing
