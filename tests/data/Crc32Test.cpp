#include "data/Crc32.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vortela {
namespace {

std::uint32_t crcOf(const std::string& text) {
    return crc32({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

// zlib's values (python3 -c "import zlib; print(hex(zlib.crc32(b'...')))"), over lengths that
// take the eight-byte steps, the bytes left after them, and both.
TEST(Crc32, GivesZlibsValues) {
    EXPECT_EQ(crcOf(""), 0u);
    EXPECT_EQ(crcOf("a"), 0xE8B7BE43u);
    EXPECT_EQ(crcOf("12345678"), 0x9AE0DAAFu);
    EXPECT_EQ(crcOf("123456789"), 0xCBF43926u);
    EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Long inputs go 64 bytes a step where the processor can: zlib's values for lengths that end on
// a step, between steps and with bytes left over, and agreement with the byte-wise rule over
// every length and start up to a few hundred bytes.
TEST(Crc32, LongInputsGiveTheByteWiseValues) {
    std::vector<unsigned char> data(1000);
    for (std::size_t k = 0; k < data.size(); ++k) {
        data[k] = static_cast<unsigned char>((k * 7 + k / 13) % 256);
    }
    const auto crcOfFirst = [&](std::size_t size, std::size_t from = 0) {
        return crc32(std::span<const unsigned char>(data).subspan(from, size));
    };
    // python3 -c "import zlib; d = bytes((k * 7 + k // 13) % 256 for k in range(1000)); ..."
    EXPECT_EQ(crcOfFirst(64), 0xBF33E78Bu);
    EXPECT_EQ(crcOfFirst(999), 0xFE03AC35u);
    EXPECT_EQ(crcOfFirst(1000), 0x0AF1C7FBu);

    const auto byteWise = [&](std::size_t from, std::size_t size) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::size_t k = from; k < from + size; ++k) {
            c ^= data[k];
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
        }
        return c ^ 0xFFFFFFFFu;
    };
    for (std::size_t from = 0; from < 4; ++from) {
        for (std::size_t size = 0; size <= 300; ++size) {
            ASSERT_EQ(crcOfFirst(size, from), byteWise(from, size)) << size << " from " << from;
        }
    }
}

} // namespace
} // namespace vortela
