#include "cli/NumberFormat.h"

#include <array>
#include <charconv>

namespace vortela::cli {

std::string formatNumber(Real value) {
    std::array<char, 32> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(value));
    return std::string(text.data(), result.ptr);
}

} // namespace vortela::cli
