#pragma once

#include "data/Crc32.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vortela::test {

/// One point of a factor-file fixture: energy, f', f''.
using FixturePoint = std::array<float, 3>;

/// Appends word to bytes, little-endian.
inline void appendWord(std::string& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
    }
}

/// Appends a record with a 2-byte symbol field and the given count to bytes; `points` may hold
/// fewer points than `count` says, to make a record cut short.
inline void appendRecord(std::string& bytes, const std::string& symbolField, std::int32_t count,
                         const std::vector<FixturePoint>& points) {
    bytes.append(symbolField.substr(0, 2));
    appendWord(bytes, static_cast<std::uint32_t>(count));
    for (const FixturePoint& point : points) {
        for (float value : point) {
            appendWord(bytes, std::bit_cast<std::uint32_t>(value));
        }
    }
}

/// A record whose count matches its points.
inline void appendRecord(std::string& bytes, const std::string& symbolField,
                         const std::vector<FixturePoint>& points) {
    appendRecord(bytes, symbolField, static_cast<std::int32_t>(points.size()), points);
}

/// One entry of a fixture's element index: the symbol field, the header's offset and the
/// point count it claims.
struct FixtureIndexEntry {
    std::string symbolField;
    std::uint32_t offset;
    std::int32_t count;
};

/// Bytes of the element index and its checksums for n records: where the first record starts.
inline std::uint32_t recordsStart(std::size_t n) {
    return static_cast<std::uint32_t>(6 + 12 * n + 6 + 12 * (n + 1));
}

/// A factor file as vortela-data opens one: the element index with the given entries, its
/// checksums, then records (which start at recordsStart(entries.size())). An entry's record
/// checksum is that of the bytes its offset and count name, or 0 where they lie outside the file.
inline std::string indexedFile(const std::vector<FixtureIndexEntry>& entries,
                               const std::string& records) {
    std::string bytes;
    appendRecord(bytes, "##", static_cast<std::int32_t>(entries.size()), {});
    for (const FixtureIndexEntry& entry : entries) {
        bytes.append(entry.symbolField.substr(0, 2));
        bytes.append(2, '\0');
        appendWord(bytes, entry.offset);
        appendWord(bytes, static_cast<std::uint32_t>(entry.count));
    }
    const std::size_t start = recordsStart(entries.size());
    appendRecord(bytes, "#C", static_cast<std::int32_t>(entries.size() + 1), {});
    for (const FixtureIndexEntry& entry : entries) {
        bytes.append(entry.symbolField.substr(0, 2));
        bytes.append(2, '\0');
        const std::size_t length = 6 + 12 * static_cast<std::size_t>(std::max(entry.count, 0));
        const bool inFile =
            entry.offset >= start && entry.offset - start + length <= records.size();
        appendWord(bytes, inFile ? crc32({reinterpret_cast<const unsigned char*>(records.data()) +
                                              (entry.offset - start),
                                          length})
                                 : 0);
        appendWord(bytes, 0);
    }
    bytes.append("##");
    bytes.append(6, '\0');
    appendWord(bytes, crc32({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}));
    return bytes + records;
}

/// A small factor file of Fe, Cu and Se, 40 points each from 4 keV in steps of 250 eV with a
/// jump at each K edge: opened by its element index and checksums as vortela-data writes it,
/// or the bare records as older files are.
inline std::string smallFactorFile(bool withIndex) {
    std::string records;
    std::vector<FixtureIndexEntry> index;
    const std::vector<std::pair<std::string, float>> elements = {
        {"FE", 7112}, {"CU", 8979}, {"SE", 12658}};
    for (const auto& [symbol, edge] : elements) {
        std::vector<FixturePoint> points;
        for (int k = 0; k < 40; ++k) {
            const float energy = 4000.0F + 250.0F * static_cast<float>(k);
            const bool above = energy >= edge;
            points.push_back({energy, above ? -2.5F + 0.01F * static_cast<float>(k) : -1.25F,
                              above ? 3.5F : 0.5F + 0.01F * static_cast<float>(k)});
        }
        index.push_back({symbol,
                         recordsStart(elements.size()) + static_cast<std::uint32_t>(records.size()),
                         static_cast<std::int32_t>(points.size())});
        appendRecord(records, symbol, points);
    }
    return withIndex ? indexedFile(index, records) : records;
}

} // namespace vortela::test
