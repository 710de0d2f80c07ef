#include "data/Crc32.h"

#include <array>
#include <cstddef>

namespace vortela {

namespace {

// Eight tables for eight bytes a step ("slicing by 8"): table 0 is the byte-wise CRC table,
// table k the CRC of a byte followed by k zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables crcTables() {
    CrcTables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            const std::uint32_t previous = tables[k - 1][n];
            tables[k][n] = tables[0][previous & 0xFFu] ^ (previous >> 8);
        }
    }
    return tables;
}

constexpr CrcTables Tables = crcTables();

std::uint32_t word(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
           (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

} // namespace

std::uint32_t crc32(std::span<const unsigned char> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    const unsigned char* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, at += 8) {
        const std::uint32_t low = c ^ word(at);
        const std::uint32_t high = word(at + 4);
        c = Tables[7][low & 0xFFu] ^ Tables[6][(low >> 8) & 0xFFu] ^
            Tables[5][(low >> 16) & 0xFFu] ^ Tables[4][low >> 24] ^ Tables[3][high & 0xFFu] ^
            Tables[2][(high >> 8) & 0xFFu] ^ Tables[1][(high >> 16) & 0xFFu] ^
            Tables[0][high >> 24];
    }
    for (; left > 0; --left, ++at) {
        c = Tables[0][(c ^ *at) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

} // namespace vortela
