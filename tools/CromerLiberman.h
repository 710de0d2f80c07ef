#pragma once

#include "tools/FactorTable.h"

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

/// The binding energies, in eV to 0.1 eV, of the orbitals of z that lie in the energy window,
/// ascending. These are the energies at which the calculation's curves jump.
std::vector<double> cromerLibermanEdges(int z);

/// The energies of z's record, ascending, each as stored (single precision): the logarithmic
/// grid, less its points within CromerLibermanEdgeReach of an edge, plus the edges' fine steps
/// (edge + k * CromerLibermanEdgeStep) inside the window. Throws std::runtime_error when they
/// would exceed the curve store's room (MaxPoints).
std::vector<float> cromerLibermanGrid(int z);

/// f' and f'' of z computed by the Cromer-Liberman calculation (with the Kissel-Pratt
/// correction) at each energy of cromerLibermanGrid(z).
FactorRecord computeCromerLiberman(int z);

/// The records of every element from CromerLibermanFirstZ to CromerLibermanLastZ.
std::vector<FactorRecord> computeCromerLibermanSet();

} // namespace vortela::tools
