#include "data/NumberText.h"

#include "data/SinglePrecision.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vortela {

namespace {

// Above this size a number in fixed notation is too long to read in a message.
constexpr double FixedNotationLimit = 1e9;
// Below this size fixed notation is mostly zeros.
constexpr double SmallestFixed = 1e-4;

} // namespace

std::string formatFixed(double value, int width, int decimals) {
    std::string text;
    if (std::isnan(value)) {
        text = "NAN";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
    } else {
        // Wide enough for the largest double in fixed notation with its decimals.
        std::array<char, 400> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
        text.assign(buffer.data(), result.ptr);
    }
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string formatSingle(double value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), asSingle(value));
    return std::string(text.data(), result.ptr);
}

std::string formatForMessage(double value, int decimals) {
    if (std::isfinite(value) && std::abs(value) < FixedNotationLimit) {
        return formatFixed(value, 0, decimals);
    }
    return formatShortest(value);
}

std::string formatShortest(double value) {
    // Fixed notation within these limits takes at most 10 digits before the point and 21
    // after it.
    std::array<char, 64> text{};
    const double size = std::abs(value);
    const auto format = value == 0 || (size >= SmallestFixed && size < FixedNotationLimit)
                            ? std::chars_format::fixed
                            : std::chars_format::general;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, format);
    return std::string(text.data(), result.ptr);
}

} // namespace vortela
