#pragma once

#include "tools/FactorTable.h"

#include <istream>
#include <string>

namespace vortela::tools {

/// Upper end of the Henke tables, in eV; the factor file keeps their points from
/// FactorEnergyMin up to here.
inline constexpr double HenkeEnergyMax = 30000.0;

/// The Henke table file of atomic number z in the package's folder: the lower-case symbol with
/// ".nff" ("fe.nff").
std::string henkeTableName(int z);

/// Reads a Henke, Gullikson and Davis table ("energy f1 f2" per line after an optional header
/// line, f1 being the total forward factor) for atomic number z, keeping in file order the
/// points with FactorEnergyMin <= energy <= HenkeEnergyMax and storing f' = f1 - z.
/// Throws InputError naming source and line for fewer than three columns, a non-number in a
/// column it keeps or the table's "no value" mark (f1 = -9999) on a kept point, and when no
/// point falls in the window.
FactorRecord readHenkeTable(std::istream& in, const std::string& source, int z);

} // namespace vortela::tools
