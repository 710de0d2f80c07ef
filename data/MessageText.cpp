#include "data/MessageText.h"

#include <algorithm>

namespace vortela {

std::string quotedInput(std::string_view input) {
    std::size_t length = std::min(input.size(), QuotedInputLimit);
    // Cut before a character, not inside one of UTF-8's multi-byte sequences.
    while (length < input.size() && length > 0 &&
           (static_cast<unsigned char>(input[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::string text(input.substr(0, length));
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            c = '?';
        }
    }
    if (length < input.size()) {
        text += "...";
    }
    return text;
}

} // namespace vortela
