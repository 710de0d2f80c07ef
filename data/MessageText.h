#pragma once

#include <string>
#include <string_view>

namespace vortela {

/// The longest part of a typed input repeated in a message; the rest is marked as left out.
inline constexpr std::size_t QuotedInputLimit = 60;

/// A typed input as it can stand inside a one-line message: at most 60 bytes, cut before a
/// character rather than inside one, "..." marking what was left out, and control bytes as
/// '?'. Inputs of any length keep the message short.
std::string quotedInput(std::string_view input);

} // namespace vortela
