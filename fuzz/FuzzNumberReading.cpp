// Feeds arbitrary texts to the reader of the query boxes and checks it against the C library's
// strtod in the C locale: both must agree on which texts are numbers and on their values.
#include "query/NumberReading.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <locale.h>

namespace {

bool allowed(char c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.' || c == 'e' ||
           c == 'E';
}

/// A point with no digit on either side, possibly with an exponent: a number here, though
/// strtod takes none.
bool isLonePoint(std::string_view rest) {
    if (rest.empty() || rest[0] != '.') {
        return false;
    }
    rest.remove_prefix(1);
    if (rest.empty()) {
        return true;
    }
    if (rest[0] != 'e' && rest[0] != 'E') {
        return false;
    }
    rest.remove_prefix(1);
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        rest.remove_prefix(1);
    }
    return !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = vortela::readTypedNumber(text);

    if (value && !std::isfinite(*value)) {
        std::abort(); // infinity or NaN must never reach a caller
    }

    // What the grammar should say, from an independent reading.
    const std::size_t firstNonBlank = text.find_first_not_of(' ');
    bool expectNumber = firstNonBlank != std::string::npos;
    for (std::size_t i = 0; i < text.size() && expectNumber; ++i) {
        expectNumber = allowed(text[i]) && (text[i] != ' ' || i < firstNonBlank);
    }
    double expected = 0;
    if (expectNumber) {
        std::string_view rest(text);
        rest.remove_prefix(firstNonBlank);
        const bool negative = !rest.empty() && rest[0] == '-';
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
            rest.remove_prefix(1);
        }
        if (isLonePoint(rest)) {
            expected = negative ? -0.0 : 0.0;
        } else {
            char* end = nullptr;
            expected = strtod_l(text.c_str(), &end, cLocale);
            // Texts strtod reads only in part, or reads as infinity, are refused.
            expectNumber = end == text.c_str() + text.size() && std::isfinite(expected);
        }
    }

    if (value.has_value() != expectNumber) {
        std::abort();
    }
    if (value && (*value != expected || std::signbit(*value) != std::signbit(expected))) {
        std::abort();
    }
    return 0;
}
