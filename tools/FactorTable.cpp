/*
 * Parses element blocks of energy, f' and f'' into records, and serialises such records into a
 * binary factor file. The encoder first flattens each record to a symbol, a count and raw bytes,
 * which gives it every size before it writes anything. It then builds the body with a checksum per
 * record, and after that the index and checksum blocks that precede the body in the file. Offsets,
 * counts and checksums all follow the order of that flattened list, so its order must not change
 * between the steps.
 */
#include "tools/FactorTable.h"

#include "tools/ElementSymbols.h"
#include "tools/InputError.h"
#include "tools/TableText.h"

#include "data/Crc32.h"
#include "data/FactorFile.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace vortela::tools {

std::vector<FactorRecord> readFactorTable(std::istream& in, const std::string& source) {
    const std::vector<std::string> lines = readTableLines(in, source);
    std::vector<FactorRecord> records;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index + 1);
        const std::vector<std::string_view> fields = splitFields(lines[index]);
        if (fields.empty()) {
            continue;
        }
        if (const std::optional<int> z = blockAtomicNumber(fields, source, lineNumber)) {
            if (elementSymbol(*z).empty()) {
                throw inputErrorAt(source, lineNumber,
                                   "atomic number " + std::to_string(*z) + " is outside 1.." +
                                       std::to_string(LastAtomicNumber));
            }
            // Later data lines go to the record added last. A repeated Z therefore gives a second
            // record instead of extending the first, and a block without points in the window
            // stays as an empty record.
            records.push_back(FactorRecord{*z, {}});
            continue;
        }
        if (fields.front().starts_with('#')) {
            continue;
        }
        if (records.empty()) {
            throw inputErrorAt(source, lineNumber, "data line before the first #S block");
        }
        // Checked before the energy window, so a short line is an error even at an energy that
        // would be left out.
        if (fields.size() < 3) {
            throw inputErrorAt(source, lineNumber,
                               "expected 3 numbers (energy, f1, f2), found " +
                                   std::to_string(fields.size()));
        }
        // The window is tested on the table's decimal value, so a text just outside it is
        // not let in by rounding to single precision.
        const double energy = parseDouble(fields[0], source, lineNumber);
        // Both limits are inside the window. For a line that is skipped here, the second and third
        // columns are never parsed.
        if (energy < FactorEnergyMin || energy > FactorEnergyMax) {
            continue;
        }
        records.back().points.push_back(FactorPoint{parseFloat(fields[0], source, lineNumber),
                                                    parseFloat(fields[1], source, lineNumber),
                                                    parseFloat(fields[2], source, lineNumber)});
    }
    if (records.empty()) {
        throw InputError(source + ": holds no #S block");
    }
    return records;
}

namespace {

// Emits the lowest byte first whatever the byte order of the host: 0x01020304 becomes 04 03 02 01.
void appendLittleEndian(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

} // namespace

std::string encodeFactorFile(const std::vector<FactorRecord>& records,
                             std::string_view dataSetName) {
    // The bit_cast calls below need a float of exactly 32 bits, and the file format needs its IEEE
    // layout.
    static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
    constexpr std::size_t HeaderSize = 6;
    constexpr std::size_t PointSize = 12;

    // Every record as its symbol field, its count and its bytes: the data set's name first,
    // when given, as a record of its own padded with zero bytes to whole 12-byte groups.
    struct RawRecord {
        std::string symbol;
        std::size_t count;
        std::string payload;
    };
    std::vector<RawRecord> raw;
    if (!dataSetName.empty()) {
        // Rounds up to whole groups: the 6 characters of "sasaki" give (6 + 11) / 12 = 1 group,
        // padded to 12 bytes, while 13 characters would take 2. The count then means 12-byte units
        // for this record just as it does for points.
        const std::size_t groups = (dataSetName.size() + PointSize - 1) / PointSize;
        std::string payload(dataSetName);
        payload.resize(groups * PointSize, '\0');
        raw.push_back({FactorDataSetSymbol, groups, std::move(payload)});
    }
    for (const FactorRecord& record : records) {
        std::string payload;
        for (const FactorPoint& point : record.points) {
            appendLittleEndian(payload, std::bit_cast<std::uint32_t>(point.energy));
            appendLittleEndian(payload, std::bit_cast<std::uint32_t>(point.f1));
            appendLittleEndian(payload, std::bit_cast<std::uint32_t>(point.f2));
        }
        raw.push_back({symbolField(record.atomicNumber), record.points.size(), std::move(payload)});
    }

    // A block header is a 2-byte symbol and a 4-byte count. The entries written below take 12
    // bytes, which FactorIndexEntrySize has to match or the offsets go wrong. The checksum block
    // has one entry more, for the index itself. With "sasaki" as the sole record, the index takes
    // 18 bytes and the checksums 30, so that record starts at offset 48.
    const std::size_t indexSize = HeaderSize + raw.size() * FactorIndexEntrySize;
    const std::size_t checksumsSize = HeaderSize + (raw.size() + 1) * FactorIndexEntrySize;
    std::size_t fileSize = indexSize + checksumsSize;
    for (const RawRecord& record : raw) {
        fileSize += HeaderSize + record.payload.size();
    }
    // Tested before any output is built, because the casts to 32 bits further down would silently
    // cut larger offsets and counts.
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a factor file of " + std::to_string(fileSize) +
                                " bytes is beyond the reach of its element index");
    }

    // The records first, each followed by its checksum.
    std::string body;
    std::vector<std::uint32_t> checksums;
    for (const RawRecord& record : raw) {
        const std::size_t start = body.size();
        body += record.symbol;
        appendLittleEndian(body, static_cast<std::uint32_t>(record.count));
        body += record.payload;
        // Covers the record's symbol, count and payload. The pointer is taken only after the
        // appends, since a growing body may move its buffer.
        checksums.push_back(crc32(
            {reinterpret_cast<const unsigned char*>(body.data()) + start, body.size() - start}));
    }

    std::string bytes;
    bytes.reserve(fileSize);
    bytes += FactorIndexSymbol;
    appendLittleEndian(bytes, static_cast<std::uint32_t>(raw.size()));
    // Offsets count from the start of the file, so the first record lies just past both leading
    // blocks; each step adds exactly what the body holds for that record.
    std::size_t offset = indexSize + checksumsSize;
    for (const RawRecord& record : raw) {
        bytes += record.symbol;
        bytes += std::string(2, '\0');
        appendLittleEndian(bytes, static_cast<std::uint32_t>(offset));
        appendLittleEndian(bytes, static_cast<std::uint32_t>(record.count));
        offset += HeaderSize + record.payload.size();
    }
    bytes += FactorChecksumSymbol;
    appendLittleEndian(bytes, static_cast<std::uint32_t>(raw.size() + 1));
    for (std::size_t k = 0; k < raw.size(); ++k) {
        bytes += raw[k].symbol;
        bytes += std::string(2, '\0');
        appendLittleEndian(bytes, checksums[k]);
        // A zero word that fills the entry up to the same 12 bytes as an index entry.
        appendLittleEndian(bytes, 0);
    }
    bytes += FactorIndexSymbol;
    // In this last entry the checksum sits in the final four bytes, unlike in the entries above,
    // so that it can cover everything before it, the record checksums included.
    bytes += std::string(6, '\0');
    appendLittleEndian(bytes,
                       crc32({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}));
    return bytes + body;
}

} // namespace vortela::tools
