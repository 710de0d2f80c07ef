#pragma once

#include <cstdint>
#include <span>

namespace vortela {

/// The CRC-32 of bytes (the polynomial of zlib, PNG and Ethernet, reflected, starting from and
/// finished with all ones), so a factor file's checksums can be checked with any tool.
std::uint32_t crc32(std::span<const unsigned char> bytes);

} // namespace vortela
