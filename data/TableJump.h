#pragma once

#include "data/Real.h"

#include <cstddef>
#include <optional>
#include <span>

namespace vortela {

/// How far from an edge energy a table's own jump at that edge is looked for: this many eV, or
/// this fraction of the edge's energy where that is more. The tables put their jumps up to
/// 3.5 eV from the edge table's energies (Xe L3 in the computed set).
inline constexpr Real JumpSearchReach = 10;            // eV
inline constexpr Real JumpSearchReachFraction = 0.002; // of the edge's energy

/// A table's jump at an edge: its two neighbouring points (indices from 0) and the energy the
/// edge is taken at.
struct TableJump {
    std::size_t Below = 0;
    std::size_t Above = 0; // Below + 1
    Real Energy = 0;
};

/// The table's jump at an edge: of the neighbouring points within the search reach of the edge
/// energy, the two across which f'' rises by the largest factor (Chantler's two points
/// bracketing the edge, the last point below and the first above in the others). The edge
/// energy stays where it is when it lies between the two or on the upper one; one beside them
/// moves to their middle, so that no interpolation joins the two sides of the jump. None for an
/// unknown edge (0 or less) or where f'' rises nowhere near the edge. `energy` ascends, and
/// `f2` holds as many values.
std::optional<TableJump> findTableJump(std::span<const Real> energy, std::span<const Real> f2,
                                       Real edge);

} // namespace vortela
