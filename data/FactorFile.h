#pragma once

#include "data/CurveStore.h"
#include "data/PlotRange.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>

namespace vortela {

// A factor file is a run of records: a 2-byte symbol, a little-endian 32-bit point count, then
// per point energy, f', f'' as little-endian single-precision values. Files made by
// vortela-data open with an element index and its checksums, each shaped as a record that no
// element's symbol matches, so a reader that only passes over records still reads them:
// - the index: symbol "##", its count the number of entries, and each 12-byte entry holds a
//   record's symbol field (then 2 bytes of zero), the offset of the record's header from the
//   start of the file and the record's point count;
// - right after it the checksums: symbol "#C", one entry more than the index. Entry k holds
//   record k's symbol field, 2 bytes of zero, the CRC-32 of the record's bytes (header and
//   points) and 4 bytes of zero; the last entry holds "##", 6 bytes of zero and the CRC-32 of
//   every byte of the index and the checksums before it.
// A record is read only when its checksum and the index's hold, so a damaged file gives an
// error, never other values. Files without the index are searched record by record.
// The index's first entry may name the data set the file holds: a record of symbol "#N" whose
// points hold the set's command-line name ("sasaki"), padded with zero bytes. A file named as
// one set's factor file (sasaki.an) that names another set is refused, naming both; a file
// without the name is read as before.

/// The symbols of the element index's and its checksums' headers, and of the set's name.
inline constexpr const char* FactorIndexSymbol = "##";
inline constexpr const char* FactorChecksumSymbol = "#C";
inline constexpr const char* FactorDataSetSymbol = "#N";
/// Bytes of one index entry, and where its offset and point count sit in it.
inline constexpr std::int64_t FactorIndexEntrySize = 12;
inline constexpr std::int64_t FactorIndexOffsetAt = 4;
inline constexpr std::int64_t FactorIndexCountAt = 8;
/// Where a record's CRC-32 sits in its checksum entry.
inline constexpr std::int64_t FactorChecksumAt = 4;

/// Scans a factor file from its start for the first record whose symbol, trimmed of bytes 0 to
/// 32 and upper-cased, equals searchSymbol. On a match the record's points go into slot (at
/// most MaxPoints; further points are passed over), the slot's extremes and their point
/// numbers are updated, and range is widened over the points; later records are not looked at.
/// Returns false when no record matches.
///
/// Throws FileFormatError naming fileName for what findRecordOffset refuses, or when the kept
/// points fail checkFactorPoints; slot and range are then unchanged.
bool readFactorRecord(std::istream& in, const std::string& fileName,
                      const std::string& searchSymbol, CurveSlot& slot, PlotRange& range);

/// The offset of the header of the first record whose symbol is searchSymbol, through the
/// element index when the file has one, else by passing over the records from the start;
/// nothing when the file holds no such record. Throws FileFormatError naming fileName when a
/// record passed over or the one found runs past the end of the file; when the index is cut
/// short, lacks its checksums or fails its checksum, or leads to anything but a header of that
/// element with the entry's point count; when the record found fails its checksum; when a
/// file without the index holds checksums (its index was damaged); and when the file names a
/// data set other than the one whose factor file fileName's last part names.
std::optional<std::int64_t> findRecordOffset(std::span<const unsigned char> file,
                                             const std::string& fileName,
                                             const std::string& searchSymbol);

/// Puts point number k + 1 (energy, f', f'') into slot and updates the slot's extremes with
/// their point numbers and the range, as a load does for every point it keeps.
void storePoint(CurveSlot& slot, PlotRange& range, std::size_t k, Real energy, Real f1, Real f2);

/// A record findCheckedRecord found and checked: the point count a slot gets for it (the
/// header's, at most MaxPoints), and the bytes of the points kept, 12 each, in the file.
struct CheckedFactorRecord {
    std::int32_t pointCount = 0;
    std::span<const unsigned char> points;
};

/// The record of searchSymbol as findRecordOffset finds it, its kept points checked by
/// checkFactorPoints, with the same errors as readFactorRecord; nothing when the file holds
/// no such record. Nothing is stored: the points stay in the file's bytes.
std::optional<CheckedFactorRecord> findCheckedRecord(std::span<const unsigned char> file,
                                                     const std::string& fileName,
                                                     const std::string& searchSymbol);

/// Puts a checked record's points into slot as readFactorRecord does (storePoint for each,
/// the slot's point count set). Writes only the slot's first points, so a slot made
/// CurveSlot::Unfilled is enough.
void storeFactorRecord(const CheckedFactorRecord& record, CurveSlot& slot, PlotRange& range);

/// readFactorRecord over the bytes of a whole factor file already in memory.
bool findFactorRecord(std::span<const unsigned char> file, const std::string& fileName,
                      const std::string& searchSymbol, CurveSlot& slot, PlotRange& range);

/// The bounds every reader of a factor file may rely on.
inline constexpr Real LowestFactorEnergy = 1;        // eV
inline constexpr Real HighestFactorEnergy = 1000000; // eV
inline constexpr Real FactorMagnitudeLimit = 200;    // electrons, |f'| and f'' stay below it

/// Checks the first `count` points (12 bytes each: energy, f', f'' as little-endian floats) of
/// the record for `symbol`, the checks every reader makes on a record once it has read it:
/// every value finite; energies within 1 eV to 1 MeV and ascending, two points sharing an
/// energy only as the two sides of an edge (never three); |f'| below 200 e and f'' from 0 to
/// below 200 e. Throws FileFormatError naming the file, the element and the point number
/// ("sasaki.an: record for FE at point 6: the energy 8000 eV is not above 30000 eV, that of
/// point 5").
void checkFactorPoints(std::span<const unsigned char> points, std::size_t count,
                       const std::string& fileName, const std::string& symbol);

} // namespace vortela
