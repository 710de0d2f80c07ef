/*
 * Checks the text going into a wavelength plan and the text coming out of it. Typed fields are
 * read into numbers or edge indexes, with an empty result or a PlanError for what cannot be read.
 * A plan computed from the fixture's table is written as tab-separated and comma-separated text
 * and compared whole.
 */
#include "plan/PlanTable.h"
#include "plan/PlanInput.h"
#include "tests/plan/PlanFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vortela {
namespace {

// The fixture's formulas give these values: at 9800 eV f' is −2 − 6 / 21 = −2.286, and at 10500 eV
// f'' is 4 − 490 × 0.001 = 3.510. The first two rows end in a tab because their eighth cell is
// empty.
const char* const ExpectedTabSeparated =
    "Wavelength\tEnergy (eV)\tLambda (A)\tf'\tf''\tSpacing (eV)\tBijvoet (%)\t"
    "Dispersive vs inflection (%)\n"
    "Peak\t10010.0\t1.23856\t-5.000\t4.000\t10.0\t3.02\t\n"
    "Inflection\t10000.0\t1.23980\t-8.000\t0.500\t10.0\t0.38\t\n"
    "Low remote\t9800.0\t1.26510\t-2.286\t0.500\t10.0\t0.38\t2.16\n"
    "High remote\t10500.0\t1.18076\t-2.118\t3.510\t10.0\t2.65\t2.22\n";

// The fixture's peak and inflection are neighbouring points on the two sides of its jump: neither
// has a dispersive ratio against the inflection.
TEST(PlanTable, TabSeparatedAndCsvCarryTheSameCells) {
    const auto curve = test::fineEdgeCurve();
    const WavelengthPlan plan = planWavelengths(*curve, test::fineEdges(), PlanRequest{});
    EXPECT_EQ(planAsTabSeparated(plan), ExpectedTabSeparated);

    std::string csv = ExpectedTabSeparated;
    // Swapping the separators is enough because no cell holds a comma, so none needs quoting.
    std::replace(csv.begin(), csv.end(), '\t', ',');
    EXPECT_EQ(planAsCsv(plan), csv);
}

TEST(PlanInput, TypedNumbers) {
    struct Typed {
        const char* text;
        std::optional<long long> whole;
        std::optional<Real> decimal;
    };
    // Twenty nines exceed the range of long long but still read as a decimal, whose nearest double
    // is 1e20. An exponent makes "1e3" a decimal only.
    const std::vector<Typed> cases = {
        {"12", 12, 12},
        {" +3 ", 3, 3},
        {"-200", -200, -200},
        {"1.5", std::nullopt, 1.5},
        {"1e3", std::nullopt, 1000},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"12 eV", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"+-3", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, 1e20},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(readWholeNumber(c.text), c.whole);
        EXPECT_EQ(readDecimalNumber(c.text), c.decimal);
    }
}

TEST(PlanInput, TypedCountsAndOffsetsThatAreNotNumbersAreNamed) {
    EXPECT_EQ(countFromText(" 4 ", "number of anomalous atoms"), 4);
    EXPECT_EQ(offsetFromText("-150.5", "low remote's offset"), -150.5);
    // Returns the error's text, or "no error" when the call succeeds, so a missing exception shows
    // as a plain text mismatch.
    const auto message = [](const auto& read) {
        try {
            read();
        } catch (const PlanError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { countFromText("1.5", "number of anomalous atoms"); }),
              "The number of anomalous atoms must be a whole number: \"1.5\".");
    EXPECT_EQ(message([] { offsetFromText("abc", "low remote's offset"); }),
              "The low remote's offset must be a number of eV: \"abc\".");
}

TEST(PlanInput, CompactNumbersAndEdgeNames) {
    EXPECT_EQ(compactNumber(53), "53");
    EXPECT_EQ(compactNumber(1.2999755859375), "1.3");
    EXPECT_EQ(compactNumber(-200), "-200");
    // Rounding to one decimal leaves zero, which must appear without a minus sign.
    EXPECT_EQ(compactNumber(-0.04), "0");
    // The index follows the order K, L1, L2, L3, M1, M2, and case is ignored. K is 0, so test for
    // an empty result rather than for zero.
    EXPECT_EQ(edgeOfName("K"), 0);
    EXPECT_EQ(edgeOfName("l3"), 3);
    EXPECT_EQ(edgeOfName("M2"), 5);
    EXPECT_EQ(edgeOfName("L4"), std::nullopt);
    EXPECT_EQ(edgeOfName(""), std::nullopt);
}

} // namespace
} // namespace vortela
