/*
 * Judges one character by its lead byte, which sets the length, then by a narrowed range for the
 * second byte and the plain continuation pattern for the rest.
 */
#include "data/Utf8.h"

namespace vortela {

std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
    // Unchecked read: at must be below text.size().
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        return 1;
    }
    // C0 and C1 could only start overlong forms, F5 and above only code points past U+10FFFF.
    const std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                               : byte >= 0xE0 && byte <= 0xEF ? 3
                               : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // For example, E0 80 80 gives 0, since 80 is below A0.
    const unsigned char low = byte == 0xE0 ? 0xA0 : byte == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = byte == 0xED ? 0x9F : byte == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t j = 2; j < length; ++j) {
        if ((static_cast<unsigned char>(text[at + j]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace vortela
