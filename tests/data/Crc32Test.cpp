#include "data/Crc32.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace vortela
