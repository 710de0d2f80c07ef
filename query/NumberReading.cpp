#include "query/NumberReading.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace vortela {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Advances over a run of digits and returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    while (position < text.size() && isDigit(text[position])) {
        ++position;
    }
    return position - start;
}

/// The exponent's value, held at a bound far past any double once it grows that large, so that
/// an exponent of any length stays a plain integer.
std::int64_t saturatedExponent(std::string_view digits, bool negative) {
    constexpr std::int64_t bound = 1'000'000'000;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = std::min<std::int64_t>(bound, value * 10 + (c - '0'));
    }
    return negative ? -value : value;
}

} // namespace

std::optional<double> readTypedNumber(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && text[position] == ' ') {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    // from_chars takes a minus but no plus, so the number it converts starts after the sign.
    const std::size_t numberStart = position;

    const std::size_t integerStart = position;
    const std::size_t integerDigits = skipDigits(text, position);
    std::size_t fractionStart = position;
    std::size_t fractionDigits = 0;
    bool hasPoint = false;
    if (position < text.size() && text[position] == '.') {
        hasPoint = true;
        ++position;
        fractionStart = position;
        fractionDigits = skipDigits(text, position);
    }
    if (integerDigits == 0 && !hasPoint) {
        return std::nullopt; // blanks only, a sign alone, or no digit where one must start
    }
    std::int64_t exponent = 0;
    if (position < text.size() && (text[position] == 'E' || text[position] == 'e')) {
        ++position;
        bool exponentNegative = false;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            exponentNegative = text[position] == '-';
            ++position;
        }
        const std::size_t exponentStart = position;
        if (skipDigits(text, position) == 0) {
            return std::nullopt;
        }
        exponent = saturatedExponent(text.substr(exponentStart, position - exponentStart),
                                     exponentNegative);
    }
    if (position != text.size()) {
        return std::nullopt;
    }

    // The decimal place of the leading non-zero digit: 0 for units, -1 for tenths, ...
    std::optional<std::int64_t> leadingPlace;
    const std::string_view integerPart = text.substr(integerStart, integerDigits);
    const std::string_view fractionPart = text.substr(fractionStart, fractionDigits);
    if (const auto first = integerPart.find_first_not_of('0'); first != std::string_view::npos) {
        leadingPlace = static_cast<std::int64_t>(integerPart.size() - first) - 1;
    } else if (const auto firstFraction = fractionPart.find_first_not_of('0');
               firstFraction != std::string_view::npos) {
        leadingPlace = -static_cast<std::int64_t>(firstFraction) - 1;
    }
    const double signedZero = negative ? -0.0 : 0.0;
    if (!leadingPlace) {
        return signedZero; // all digits are zeros, or there are none (a lone point)
    }

    const std::string_view number = text.substr(numberStart);
    double magnitude = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                              magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // The value lies beyond the doubles on one side or the other; the decimal place of its
        // leading digit tells which, as no double lies within a hundred places of either edge.
        if (*leadingPlace + exponent > 0) {
            return std::nullopt;
        }
        return signedZero;
    }
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(magnitude)) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

} // namespace vortela
