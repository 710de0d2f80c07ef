#pragma once

#include "data/ProgramState.h"
#include "tests/support/CurveFixture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vortela::printtest {

using Point3 = test::TablePoint;

inline void setSlot(ProgramState& state, int k, const std::string& symbol,
                    const std::vector<Point3>& points, const std::array<Real, EdgeCount>& edges) {
    CurveSlot& slot = state.Curves.slot(k);
    slot = CurveSlot{};
    test::fillSlot(slot, symbol, points);
    state.Edges.slot(k) = edges;
}

/// A page whose arithmetic is easy to follow: the window 4000 to 7177 eV over 3177 dots puts
/// energy E on column E − 3883; the vertical window −12.23 to 10 over 2223 dots puts the value
/// v on row 1117 − 100 v.
///
/// Fe (slot 1): its K edge at 4250 lies between its second and third points, so the fourth
/// point starts a new run; L1 and M1 at 0 eV, L2 and L3 inside the energy window beyond the
/// last point, M2 beyond the window. Cu (slot 2): one run of three points; only a K edge.
inline std::unique_ptr<ProgramState> pageState() {
    auto state = std::make_unique<ProgramState>();
    state->Plot = PlotRange{4000, 7177, -12.23, 8, 0.5, 10};
    state->DataSetItem = 1; // Sasaki
    state->selection.SelectionCount = 2;
    setSlot(*state, 1, "Fe",
            {{4100, 1, 2}, {4200, -2, 3}, {4300, -6, 8}, {4400, -3, 6}, {4500, 0, 5}},
            {4250, 0, 7000, 7100, 0, 8000});
    setSlot(*state, 2, "Cu", {{4150, 2, 1}, {4350, 1, 2}, {6000, 3, 4}}, {6500, 0, 0, 0, 0, 0});
    return state;
}

/// Column and row of PageState's window.
constexpr int pageX(Real energy) {
    return static_cast<int>(energy) - 3883;
}
constexpr int pageY(Real value) {
    return static_cast<int>(1117 - 100 * value);
}

} // namespace vortela::printtest
