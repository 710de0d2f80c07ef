#pragma once

#include <array>
#include <istream>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace vortela::tools {

/// The edges the program shows, in the order of a wedges.txt entry.
inline constexpr std::array<std::string_view, 6> EdgeNames = {"K", "L1", "L2", "L3", "M1", "M2"};

/// K, L1, L2, L3, M1, M2 energies in eV; 0 = not given.
using EdgeValues = std::array<double, 6>;

/// Reads the edge energies of a DABAX binding-energy table: per "#S Z Sym" block, the first
/// data line, its columns named by the block's "#L" line (K(1s1/2), L1(2s1/2), ...; by
/// position when there is no #L). An edge the line lacks, or gives as a negative placeholder
/// (-999), is 0. Only the six columns are read, so faults elsewhere on the line are harmless.
/// Blocks whose Z is outside 1..92 are ignored; for a repeated Z the first block counts.
/// Throws InputError naming source and line when a block header or a needed value is not a
/// number.
std::map<int, EdgeValues> readEdgeEnergies(std::istream& in, const std::string& source);

/// Reads the atomic masses of a DABAX atomic-constants table: the third column of the first
/// data line of each "#S Z Sym" block with Z in 1..92 (the all-element summary block, Z 1000,
/// is ignored). Throws InputError naming source and line when the mass is missing or not a
/// number.
std::map<int, double> readAtomicMasses(std::istream& in, const std::string& source);

/// The text of wedges.txt for the given atomic numbers, in that order, one line each:
/// 2-character symbol, Z, atomic mass and the six edge energies separated by blanks, each
/// number written so that it reads back as the table's value, and CR LF line ends. Throws
/// InputError naming the table that has no entry for one of the elements.
std::string formatEdgeTable(const std::map<int, EdgeValues>& edges,
                            const std::map<int, double>& masses, std::span<const int> atomicNumbers,
                            const std::string& edgeSource, const std::string& massSource);

} // namespace vortela::tools
