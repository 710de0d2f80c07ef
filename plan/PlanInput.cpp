/*
 * Reads the numbers and edge names typed for a plan and writes numbers back in short form. The
 * read functions return nothing for text they cannot use; countFromText and offsetFromText build
 * on them and throw a PlanError that quotes the input. Outer blanks and a leading plus are removed
 * first, because from_chars accepts neither.
 */
#include "plan/PlanInput.h"

#include "data/EdgeEnergies.h"
#include "data/Elements.h"
#include "data/MessageText.h"
#include "data/NumberText.h"
#include "plan/WavelengthPlan.h"

#include <charconv>
#include <cmath>

namespace vortela {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars refuses a leading plus sign; a typed "+500" is still a plain number.
std::string_view withoutPlus(std::string_view text) {
    // The second sign is checked so that "+-5" keeps its plus and is refused; stripped, it would
    // be read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

std::optional<long long> readWholeNumber(std::string_view text) {
    text = withoutPlus(trimmed(text));
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared as well: "1.5"
    // would otherwise be read as 1.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool isTooLargeWholeNumber(std::string_view text) {
    text = withoutPlus(trimmed(text));
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars still moves past the digits, so a long number followed by other text
    // is not reported as too large.
    return error == std::errc::result_out_of_range && end == text.data() + text.size();
}

std::optional<Real> readDecimalNumber(std::string_view text) {
    text = withoutPlus(trimmed(text));
    Real value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the finiteness test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

long long countFromText(std::string_view text, const std::string& what) {
    const auto count = readWholeNumber(text);
    if (!count && isTooLargeWholeNumber(text)) {
        throw PlanError("The " + what + " is too large: \"" + quotedInput(text) + "\".");
    }
    if (!count) {
        throw PlanError("The " + what + " must be a whole number: \"" + quotedInput(text) + "\".");
    }
    return *count;
}

Real offsetFromText(std::string_view text, const std::string& what) {
    const auto offset = readDecimalNumber(text);
    if (!offset) {
        throw PlanError("The " + what + " must be a number of eV: \"" + quotedInput(text) + "\".");
    }
    return *offset;
}

std::string compactNumber(Real value) {
    std::string text = formatForMessage(value, 1);
    if (text.size() > 2 && text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    // A small negative value can round to "-0.0", which the cut above leaves as "-0".
    return text == "-0" ? "0" : text;
}

std::optional<int> edgeOfName(std::string_view name) {
    const std::string upper = asciiUpper(std::string(name));
    for (int edge = 0; edge < EdgeCount; ++edge) {
        if (upper == EdgeNames[static_cast<std::size_t>(edge)]) {
            return edge;
        }
    }
    return std::nullopt;
}

} // namespace vortela
