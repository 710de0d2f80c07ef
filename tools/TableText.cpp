/*
 * Reads text tables and formats numbers for them. A stream becomes lines, a line becomes fields,
 * and a field becomes an integer or floating-point value; the source name and line number travel
 * along only so that errors can point at the place. Nothing is kept between calls.
 */
#include "tools/TableText.h"

#include "tools/InputError.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

namespace vortela::tools {

InputError inputErrorAt(const std::string& source, int line, const std::string& what) {
    return InputError(source + ":" + std::to_string(line) + ": " + what);
}

std::vector<std::string> readTableLines(std::istream& in, const std::string& source) {
    std::vector<std::string> lines;
    std::string line;
    errno = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    // A normal end sets eof, also for an empty stream or a last line without a line end. Stopping
    // in any other way is a failure, so a cut-off table is not taken for a whole one.
    if (in.bad() || !in.eof()) {
        const std::string reason = errno != 0 ? ": " + std::generic_category().message(errno) : "";
        throw InputError(source + ": cannot read past line " + std::to_string(lines.size()) +
                         reason);
    }
    return lines;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t position = 0;
    while (true) {
        // Runs of blanks and tabs count as one separator, so no field is empty and a blank line
        // gives no fields.
        position = line.find_first_not_of(" \t", position);
        if (position == std::string_view::npos) {
            break;
        }
        std::size_t end = line.find_first_of(" \t", position);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        // The fields are views into the caller's text, which must outlive them.
        fields.push_back(line.substr(position, end - position));
        position = end;
    }
    return fields;
}

std::optional<int> blockAtomicNumber(const std::vector<std::string_view>& fields,
                                     const std::string& source, int line) {
    // The emptiness test comes first because front() needs an element. "#S 26 Fe" goes on and
    // gives 26; "#N 2" gives nothing.
    if (fields.empty() || fields.front() != "#S") {
        return std::nullopt;
    }
    if (fields.size() < 2) {
        throw inputErrorAt(source, line, "block header without an atomic number");
    }
    const std::string_view text = fields[1];
    int z = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), z);
    // The whole field must be used up: "26.5" stops at the point and is refused.
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw inputErrorAt(source, line,
                           "cannot read \"" + std::string(text) + "\" as an atomic number");
    }
    return z;
}

namespace {

template <typename Number>
Number parseNumber(std::string_view text, const std::string& source, int line) {
    std::string_view digits = text;
    // from_chars refuses a leading plus, which is still a plain way to write a number.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-' && digits[1] != '+') {
        // "+1.5" is read as "1.5", while "+-1" keeps its plus and is refused below.
        digits.remove_prefix(1);
    }
    Number value{};
    const char* const last = digits.data() + digits.size();
    const auto [end, error] =
        std::from_chars(digits.data(), last, value, std::chars_format::general);
    // The limit depends on Number: "1e39" fits a double but not a float.
    if (error == std::errc::result_out_of_range) {
        throw inputErrorAt(source, line, "\"" + std::string(text) + "\" is out of range");
    }
    // from_chars also accepts "inf" and "nan", hence the finite test; "1.5x" fails because reading
    // stops before last.
    if (error != std::errc{} || end != last || !std::isfinite(value)) {
        throw inputErrorAt(source, line, "cannot read \"" + std::string(text) + "\" as a number");
    }
    return value;
}

} // namespace

double parseDouble(std::string_view text, const std::string& source, int line) {
    return parseNumber<double>(text, source, line);
}

float parseFloat(std::string_view text, const std::string& source, int line) {
    return parseNumber<float>(text, source, line);
}

std::string formatTableNumber(double value) {
    // Negative zero compares equal to zero, so this replaces it too.
    if (value == 0.0) {
        value = 0.0; // no "-0.0"
    }
    // Wide enough for any double in fixed notation.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    // Without a precision, to_chars writes 7112.0 as "7112", so the decimal is added here.
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace vortela::tools
