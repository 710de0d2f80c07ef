#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace vortela::tools {

/// Energy window of the factor files, in eV; the table points outside it are left out.
inline constexpr double FactorEnergyMin = 4000.0;
inline constexpr double FactorEnergyMax = 40000.0;

struct FactorPoint {
    float energy; // eV
    float f1;     // f'
    float f2;     // f''
};

struct FactorRecord {
    int atomicNumber;
    std::vector<FactorPoint> points;
};

/// Reads a DABAX f1f2 table (one "#S Z Symbol" block per element; data lines "energy f1 f2",
/// where f1 already is f'), keeping per block, in file order, the points with
/// FactorEnergyMin <= energy <= FactorEnergyMax. The element is taken from Z, not from the
/// symbol text. Throws InputError naming source and line for an unusable block header, a data
/// line outside any block, fewer than three columns, or a non-number in a column it keeps, and
/// when the table holds no block.
std::vector<FactorRecord> readFactorTable(std::istream& in, const std::string& source);

/// The records as the bytes of a factor file: the element index and its checksums
/// (data/FactorFile.h) with one entry per record in their order, then per record the 2-character
/// symbol, the point count as a little-endian 32-bit integer, then per point energy, f', f'' as
/// little-endian IEEE single-precision values. With dataSetName (the set's command-line name,
/// "sasaki"), the index's first entry is a record of that name (FactorDataSetSymbol), so a reader
/// can tell the file of one set from another's. Throws std::length_error when the file would
/// outgrow the index's 32-bit offsets.
std::string encodeFactorFile(const std::vector<FactorRecord>& records,
                             std::string_view dataSetName = {});

} // namespace vortela::tools
