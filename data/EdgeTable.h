#pragma once

#include "data/EdgeEnergies.h"

#include <array>
#include <istream>
#include <string>
#include <string_view>

namespace vortela {

/// The bare name of the edge table in the working directory.
inline constexpr const char* EdgeTableFileName = "wedges.txt";

/// Reads the K, L1, L2, L3, M1 and M2 energies of `symbol` (upper case) from an edge table:
/// entries of a symbol in the first two characters of a line, the atomic number, the atomic
/// mass and the six energies, separated by blanks, tabs or line ends. Lines may end in CR LF,
/// LF or CR; a byte 26 ends the data. The first matching entry wins; all zeros when none
/// matches.
///
/// Throws FileFormatError naming fileName, the line and the text when a number cannot be read.
std::array<Real, EdgeCount> readEdgeEnergies(std::istream& in, const std::string& fileName,
                                             const std::string& symbol);

/// readEdgeEnergies over the text of a whole edge table already in memory.
std::array<Real, EdgeCount> readEdgeEnergies(std::string_view text, const std::string& fileName,
                                             const std::string& symbol);

} // namespace vortela
