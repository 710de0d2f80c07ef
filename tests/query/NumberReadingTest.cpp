/*
 * Checks readTypedNumber against one table of texts. A text is either read whole, to the exact
 * double nearest its decimal value, or refused with an empty optional. Each row passes through the
 * same loop, which first compares whether a number came back, then its value, then its sign.
 */
#include "query/NumberReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace vortela {
namespace {

struct ReadingCase {
    const char* name;
    // A std::string, not a C string, so that a row can hold a NUL in its middle and texts built at
    // run time.
    std::string text;
    std::optional<double> expected; // none: the reading fails
};

TEST(NumberReadingTest, AcceptsTheNumberFormsAndRefusesEverythingElse) {
    // Serves two rows: after "0." the nines round to 1.0, while as an integer they come to about
    // 10^400, beyond the largest double of about 1.8e308, and are refused.
    const std::string fourHundredNines(400, '9');
    const ReadingCase cases[] = {
        {"plain integer", "8000", 8000.0},
        {"decimal", "1.5", 1.5},
        {"blanks before", "   1.5", 1.5},
        {"plus sign", "+1.5", 1.5},
        {"minus sign", "-1.5", -1.5},
        {"blanks then sign", "  -2", -2.0},
        {"lone point", ".", 0.0},
        {"signed lone point", "-.", -0.0},
        {"no integer digits", ".25", 0.25},
        {"no fraction digits", "3.", 3.0},
        {"exponent", "1.5e3", 1500.0},
        {"upper-case exponent with sign", "15E-1", 1.5},
        {"exponent after a bare point", "2.e2", 200.0},
        {"exponent on a lone point", ".e5", 0.0},
        {"negative zero", "-0", -0.0},
        {"zero with a huge exponent", "0e999999999999999999999", 0.0},
        {"not exactly representable, correctly rounded", "0.1", 0.1},
        {"halfway between two doubles rounds to even", "9007199254740993", 9007199254740992.0},
        {"four hundred fraction digits", "0." + fourHundredNines, 1.0},
        {"long exponent", "1e" + std::string(400, '0') + "2", 100.0},
        {"underflow rounds to zero", "1e-999", 0.0},
        {"negative underflow keeps its sign", "-1e-999", -0.0},
        {"smallest subnormal", "4.9e-324", 4.9e-324},
        {"largest double", "1.7976931348623157e308", 1.7976931348623157e308},
        {"empty", "", std::nullopt},
        {"blanks only", "   ", std::nullopt},
        {"sign alone", "+", std::nullopt},
        {"sign after blanks alone", "  -", std::nullopt},
        {"comma separator", "1,5", std::nullopt},
        {"trailing blank", "1.5 ", std::nullopt},
        {"second point", "1.5.2", std::nullopt},
        {"blank after sign", "- 1", std::nullopt},
        {"tab before", "\t1", std::nullopt},
        {"two signs", "+-1", std::nullopt},
        {"exponent without digits", "1e", std::nullopt},
        {"exponent sign without digits", "1e+", std::nullopt},
        {"exponent alone", "e5", std::nullopt},
        {"point in exponent", "1e2.5", std::nullopt},
        {"hexadecimal", "0x10", std::nullopt},
        {"trailing letter", "12a", std::nullopt},
        {"nan", "nan", std::nullopt},
        {"infinity", "inf", std::nullopt},
        {"overflow", "1e999", std::nullopt},
        {"negative overflow", "-1e999", std::nullopt},
        {"just past the largest double", "1.8e308", std::nullopt},
        {"four hundred integer digits overflow", fourHundredNines, std::nullopt},
        {"embedded NUL",
         std::string("1\0"
                     "5",
                     3),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = readTypedNumber(c.text);
        // The assertion ends the test on a mismatch, so the value checks below never dereference
        // an empty expected.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (value) {
            // Compared without a tolerance, so a result one step off fails: 9007199254740993 is
            // 2^53 + 1, midway between two doubles, and must give 2^53.
            EXPECT_EQ(*value, *c.expected) << '"' << c.text << '"';
            // -0.0 == 0.0 holds, so the check above cannot tell "-0" from "0"; the sign bit can.
            EXPECT_EQ(std::signbit(*value), std::signbit(*c.expected)) << '"' << c.text << '"';
        }
    }
}

} // namespace
} // namespace vortela
