#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortela::tools {

/// All lines of a DABAX table, without their line ends (LF or CR LF); line n is at index n-1.
/// Throws InputError naming source when the stream fails while reading.
std::vector<std::string> readTableLines(std::istream& in, const std::string& source);

/// The blank- or tab-separated fields of a line.
std::vector<std::string_view> splitFields(std::string_view line);

/// Atomic number of a "#S Z ..." block header, or nothing when fields is not such a header.
/// Throws InputError when Z is missing or not an integer.
std::optional<int> blockAtomicNumber(const std::vector<std::string_view>& fields,
                                     const std::string& source, int line);

/// Decimal text (with optional exponent) as a double, independent of the process locale.
/// Throws InputError quoting the text unless all of it is one finite number.
double parseDouble(std::string_view text, const std::string& source, int line);

/// Decimal text as the nearest single-precision value (correctly rounded from the decimal,
/// not through a double). Throws InputError like ParseDouble.
float parseFloat(std::string_view text, const std::string& source, int line);

/// Shortest text that reads back as value, in fixed notation and with at least one decimal
/// ("7112.0", "844.6", "4.002602").
std::string formatTableNumber(double value);

} // namespace vortela::tools
