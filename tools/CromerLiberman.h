#pragma once

#include "tools/FactorTable.h"

#include <string>
#include <vector>

namespace vortela::tools {

/// The computed set covers the elements whose orbitals the calculation knows: Li .. U.
inline constexpr int CromerLibermanFirstZ = 3;
inline constexpr int CromerLibermanLastZ = 92;

/// Points of the even logarithmic grid over FactorEnergyMin .. FactorEnergyMax.
inline constexpr int CromerLibermanLogPoints = 1200;
/// Spacing and reach, in eV, of the fine steps either side of every edge.
inline constexpr double CromerLibermanEdgeStep = 0.5;
inline constexpr double CromerLibermanEdgeReach = 30.0;
/// The calculation diverges at a binding energy: no grid point comes closer to one than this
/// (eV).
inline constexpr double CromerLibermanEdgeClearance = 0.25;
/// The points next to an edge lie this far (eV) below and above it. At 0.25 eV, f' there is
/// so deep (Se K: -10.64 e) that a plan's dispersive signal comes out 11 % above that of the
/// tabulations; 0.3 eV (-10.45 e) brings it within 9 %.
inline constexpr double CromerLibermanEdgeOffset = 0.3;
/// Each stored value is the median of the calculation at the point and this far (eV) either
/// side of it, which removes the integration's narrow spikes.
inline constexpr double CromerLibermanMedianReach = 0.1;
/// A point further than this (electrons) from the line through its two neighbours (on the even
/// grid, their mean), in f' or f'', is a spike of the calculation, not physics, when it lies
/// more than CromerLibermanEdgeNeighbourhood (a fraction of the edge energy) from every edge.
inline constexpr double CromerLibermanSpikeLimit = 0.1;
inline constexpr double CromerLibermanEdgeNeighbourhood = 0.02;

/// The binding energies, in eV, of all of z's orbitals as the calculation uses them (single
/// precision keV values scaled to eV, unrounded), ascending. Its curves diverge at each.
std::vector<double> cromerLibermanBindingEnergies(int z);

/// The binding energies, in eV to 0.1 eV, of the orbitals of z that lie in the energy window,
/// ascending. These are the energies at which the calculation's curves jump.
std::vector<double> cromerLibermanEdges(int z);

/// The energies of z's record, ascending, each as stored (single precision): the logarithmic
/// grid, less its points within CromerLibermanEdgeReach of an edge, plus the edges' fine steps
/// (edge + k * CromerLibermanEdgeStep, k != 0) and the points CromerLibermanEdgeOffset below
/// and above each edge, inside the window. No energy lies closer than CromerLibermanEdgeClearance
/// to a binding energy. Throws std::runtime_error when they would exceed the curve store's room
/// (MaxPoints).
std::vector<float> cromerLibermanGrid(int z);

/// f' and f'' of z at energy (eV), each the median of the Cromer-Liberman calculation (with the
/// Kissel-Pratt correction) at energy - CromerLibermanMedianReach, energy and energy +
/// CromerLibermanMedianReach.
FactorPoint cromerLibermanMedianPoint(int z, float energy);

/// A grid point left out of the computed set because the calculation still spikes there.
struct DroppedPoint {
    int atomicNumber;
    FactorPoint point;
    double deviation; // electrons from the line through its neighbours, the larger of f', f''
};

/// The record of one element and the grid points left out of it.
struct ComputedRecord {
    FactorRecord record;
    std::vector<DroppedPoint> dropped;
};

/// Leaves out of points, one at a time and the worst first, every point that lies more than
/// CromerLibermanSpikeLimit from the line through its two neighbours in f' or f'' and more than
/// CromerLibermanEdgeNeighbourhood of the edge's energy from every binding energy in edges, until
/// none is left; the first and last points are measured against the line through the two next
/// to them, while those are sound. Four points always stay. Returns what it left out, in that
/// order.
std::vector<DroppedPoint> dropSpikes(int z, std::vector<FactorPoint>& points,
                                     const std::vector<double>& edges);

/// z's record: cromerLibermanMedianPoint at each energy of cromerLibermanGrid(z), less the
/// spikes dropSpikes finds.
ComputedRecord computeCromerLiberman(int z);

/// The records of every element from CromerLibermanFirstZ to CromerLibermanLastZ.
std::vector<ComputedRecord> computeCromerLibermanSet();

/// One line for the user on a dropped point: "Ce 19207.1 eV: f' 35.3, f'' 2.23, 36.74 e off
/// its neighbours".
std::string droppedPointText(const DroppedPoint& dropped);

} // namespace vortela::tools
