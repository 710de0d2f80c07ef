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
            records.push_back(FactorRecord{*z, {}});
            continue;
        }
        if (fields.front().starts_with('#')) {
            continue;
        }
        if (records.empty()) {
            throw inputErrorAt(source, lineNumber, "data line before the first #S block");
        }
        if (fields.size() < 3) {
            throw inputErrorAt(source, lineNumber,
                               "expected 3 numbers (energy, f1, f2), found " +
                                   std::to_string(fields.size()));
        }
        // The window is tested on the table's decimal value, so a text just outside it is
        // not let in by rounding to single precision.
        const double energy = parseDouble(fields[0], source, lineNumber);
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

void appendLittleEndian(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

} // namespace

std::string encodeFactorFile(const std::vector<FactorRecord>& records) {
    static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
    constexpr std::size_t HeaderSize = 6;
    constexpr std::size_t PointSize = 12;
    const std::size_t indexSize = HeaderSize + records.size() * FactorIndexEntrySize;
    const std::size_t checksumsSize = HeaderSize + (records.size() + 1) * FactorIndexEntrySize;
    std::size_t fileSize = indexSize + checksumsSize;
    for (const FactorRecord& record : records) {
        fileSize += HeaderSize + record.points.size() * PointSize;
    }
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a factor file of " + std::to_string(fileSize) +
                                " bytes is beyond the reach of its element index");
    }

    // The records first, each followed by its checksum.
    std::string body;
    std::vector<std::uint32_t> checksums;
    for (const FactorRecord& record : records) {
        const std::size_t start = body.size();
        body += symbolField(record.atomicNumber);
        appendLittleEndian(body, static_cast<std::uint32_t>(record.points.size()));
        for (const FactorPoint& point : record.points) {
            appendLittleEndian(body, std::bit_cast<std::uint32_t>(point.energy));
            appendLittleEndian(body, std::bit_cast<std::uint32_t>(point.f1));
            appendLittleEndian(body, std::bit_cast<std::uint32_t>(point.f2));
        }
        checksums.push_back(crc32({reinterpret_cast<const unsigned char*>(body.data()) + start,
                                   body.size() - start}));
    }

    std::string bytes;
    bytes.reserve(fileSize);
    bytes += FactorIndexSymbol;
    appendLittleEndian(bytes, static_cast<std::uint32_t>(records.size()));
    std::size_t offset = indexSize + checksumsSize;
    for (const FactorRecord& record : records) {
        bytes += symbolField(record.atomicNumber);
        bytes += std::string(2, '\0');
        appendLittleEndian(bytes, static_cast<std::uint32_t>(offset));
        appendLittleEndian(bytes, static_cast<std::uint32_t>(record.points.size()));
        offset += HeaderSize + record.points.size() * PointSize;
    }
    bytes += FactorChecksumSymbol;
    appendLittleEndian(bytes, static_cast<std::uint32_t>(records.size() + 1));
    for (std::size_t k = 0; k < records.size(); ++k) {
        bytes += symbolField(records[k].atomicNumber);
        bytes += std::string(2, '\0');
        appendLittleEndian(bytes, checksums[k]);
        appendLittleEndian(bytes, 0);
    }
    bytes += FactorIndexSymbol;
    bytes += std::string(6, '\0');
    appendLittleEndian(bytes,
                       crc32({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}));
    return bytes + body;
}

} // namespace vortela::tools
