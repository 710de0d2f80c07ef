#include "data/Crc32.h"

#include <array>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)

// Folding with carry-less multiplication (Intel's "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ"), 64 bytes a step: the factor files' records are checked on every
// lookup, and this is some ten times faster than the tables. The constants are x^(4*128+32),
// x^(4*128-32), x^(128+32), x^(128-32) and x^64 modulo the polynomial, bit-reflected, then the
// polynomial and its Barrett quotient.
#define VORTELA_CLMUL __attribute__((target("pclmul,sse4.1")))

VORTELA_CLMUL inline __m128i load16(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x folded over 128 bits onto the next 16 bytes.
VORTELA_CLMUL inline __m128i fold16(__m128i x, __m128i constants, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00),
                                       _mm_clmulepi64_si128(x, constants, 0x11)),
                         next);
}

// The CRC state (not inverted) after `size` bytes from `at`, a multiple of 16 and at least 64.
VORTELA_CLMUL std::uint32_t foldBlocks(std::uint32_t c, const unsigned char* at, std::size_t size) {
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i by4 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    __m128i x1 = _mm_xor_si128(load16(at), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load16(at + 16);
    __m128i x3 = load16(at + 32);
    __m128i x4 = load16(at + 48);
    for (at += 64, size -= 64; size >= 64; at += 64, size -= 64) {
        x1 = fold16(x1, by64, load16(at));
        x2 = fold16(x2, by64, load16(at + 16));
        x3 = fold16(x3, by64, load16(at + 32));
        x4 = fold16(x4, by64, load16(at + 48));
    }
    x1 = fold16(fold16(fold16(x1, by16, x2), by16, x3), by16, x4);
    for (; size >= 16; at += 16, size -= 16) {
        x1 = fold16(x1, by16, load16(at));
    }
    // 128 bits to 64, then to 32 with 32 zero bits appended, then Barrett's reduction.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(by16, x1, 0x01), _mm_srli_si128(x1, 8));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), by4, 0x00),
                       _mm_srli_si128(x1, 4));
    const __m128i folded = x1;
    x1 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10), low32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, barrett, 0x00), folded);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool canFold() {
    static const bool supported =
        __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

#endif

} // namespace

std::uint32_t crc32(std::span<const unsigned char> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    const unsigned char* at = bytes.data();
    std::size_t left = bytes.size();
#if defined(__x86_64__)
    if (left >= 64 && canFold()) {
        const std::size_t blocks = left & ~std::size_t{15};
        c = foldBlocks(c, at, blocks);
        at += blocks;
        left -= blocks;
    }
#endif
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
