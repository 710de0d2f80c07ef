#pragma once

#include "tools/FactorTable.h"

#include <istream>
#include <string>

namespace vortela::tools {

/// The Chantler (FFAST) fine table of atomic number z in its folder: the number in two digits
/// with ".dat" ("26.dat").
std::string chantlerTableName(int z);

/// Reads Chantler's fine form-factor table of atomic number z: '#' header lines, then data lines
/// "E(keV) f1 f2 ..." with energies increasing, f1 being the total forward factor.
/// Keeps in file order every point with FactorEnergyMin <= energy <= FactorEnergyMax, storing
/// the energy in eV (the decimal text scaled by 1000, rounded once to single precision),
/// f' = f1 - z and f'' = f2. The two points that bracket an edge are kept as they are, so the
/// jump between them stays a step from one line to the next.
/// Throws InputError naming source and line for a header that states another Z, fewer than three
/// columns, a non-number in a column it reads, a kept energy not above the kept one before or
/// one that single precision cannot tell apart from it; and when no point, or more than a curve
/// holds (MaxPoints), falls in the window.
FactorRecord readChantlerTable(std::istream& in, const std::string& source, int z);

} // namespace vortela::tools
