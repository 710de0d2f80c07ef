#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vortela::test {

/// One point of a factor-file fixture: energy, f', f''.
using FixturePoint = std::array<float, 3>;

/// Appends a record with a 2-byte symbol field and the given count to bytes; `points` may hold
/// fewer points than `count` says, to make a record cut short.
inline void appendRecord(std::string& bytes, const std::string& symbolField, std::int32_t count,
                         const std::vector<FixturePoint>& points) {
    bytes.append(symbolField.substr(0, 2));
    const auto appendWord = [&](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
        }
    };
    appendWord(static_cast<std::uint32_t>(count));
    for (const FixturePoint& point : points) {
        for (float value : point) {
            appendWord(std::bit_cast<std::uint32_t>(value));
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

/// The element index that opens a factor file made by vortela-data, with the given entries.
inline std::string elementIndex(const std::vector<FixtureIndexEntry>& entries) {
    std::string bytes;
    appendRecord(bytes, "##", static_cast<std::int32_t>(entries.size()), {});
    const auto appendWord = [&](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
        }
    };
    for (const FixtureIndexEntry& entry : entries) {
        bytes.append(entry.symbolField.substr(0, 2));
        bytes.append(2, '\0');
        appendWord(entry.offset);
        appendWord(static_cast<std::uint32_t>(entry.count));
    }
    return bytes;
}

} // namespace vortela::test
