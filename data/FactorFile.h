#pragma once

#include "data/CurveStore.h"
#include "data/PlotRange.h"

#include <istream>
#include <span>
#include <string>

namespace vortela {

/// Scans a factor file from its start for the first record whose symbol, trimmed of bytes 0 to
/// 32 and upper-cased, equals searchSymbol. On a match the record's points go into slot (at
/// most MaxPoints; further points are passed over), the slot's extremes and their point
/// numbers are updated, and range is widened over the points; later records are not looked at.
/// Returns false when no record matches.
///
/// Throws FileFormatError naming fileName when a record runs past the end of the file or a
/// kept point holds a value that is not a finite number; slot and range are then unchanged.
bool readFactorRecord(std::istream& in, const std::string& fileName,
                      const std::string& searchSymbol, CurveSlot& slot, PlotRange& range);

/// Puts point number k + 1 (energy, f', f'') into slot and updates the slot's extremes with
/// their point numbers and the range, as a load does for every point it keeps.
void storePoint(CurveSlot& slot, PlotRange& range, std::size_t k, Real energy, Real f1, Real f2);

/// readFactorRecord over the bytes of a whole factor file already in memory.
bool findFactorRecord(std::span<const unsigned char> file, const std::string& fileName,
                      const std::string& searchSymbol, CurveSlot& slot, PlotRange& range);

} // namespace vortela
