#pragma once

#include <cstddef>
#include <string_view>

namespace vortela {

/// The length in bytes of the whole UTF-8 character that starts text at position at: 1 for
/// ASCII, 2 to 4 for a well-formed sequence, 0 where none starts (a stray continuation byte, an
/// overlong form, a surrogate, a sequence cut short by the end of text).
std::size_t utf8CharacterLength(std::string_view text, std::size_t at);

} // namespace vortela
