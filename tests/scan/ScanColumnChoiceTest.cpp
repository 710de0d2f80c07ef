/*
 * Follows a scan table whose column names leave the signal open until it can be measured. The
 * table yields an offer of columns, a choice of positions in that offer yields the reader's column
 * options, and those options let the measurement go ahead. The tests share one synthetic table, so
 * expected values can be worked out from its row formula. Positions in an offer start at 0 while
 * column numbers start at 1 with the energy, so position 0 is column 2.
 */
#include "scan/ScanColumnChoice.h"
#include "scan/ScanError.h"
#include "scan/ScanFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vortela {
namespace {

// A scan measured both ways, which its names alone cannot settle, over rows 1 eV apart.
ScanTable bothWaysTable(const std::string& names, int rows = 30) {
    // Empty `names` leave a blank first line, and the columns are then called col1, col2 and so
    // on.
    std::string text = names + "\n";
    for (int k = 0; k < rows; ++k) {
        // Row 0 is 8900 1000 600 10 20. The default 30 rows clear the 20 distinct energies a
        // measurement needs.
        text += std::to_string(8900 + k) + " 1000 " + std::to_string(600 - k) + " " +
                std::to_string(10 + k) + " " + std::to_string(20 + k) + "\n";
    }
    return readScanText(text, "both.dat", ScanLayout::PlainColumns);
}

TEST(ScanColumnChoice, OffersEveryColumnButTheEnergyAndSuggestsTheOneI0) {
    const ScanColumnOffer named =
        offerScanColumns(bothWaysTable("energy I0 itrans ifluor1 ifluor2"));
    EXPECT_EQ(named.fileName, "both.dat");
    EXPECT_EQ(named.columns,
              (std::vector<std::string>{"2 I0", "3 itrans", "4 ifluor1", "5 ifluor2"}));
    EXPECT_EQ(named.numbers, (std::vector<int>{2, 3, 4, 5}));
    // The first rows tell i0 from itrans where the names do not.
    EXPECT_EQ(named.firstValues, (std::vector<std::string>{"1000, 1000, 1000", "600, 599, 598",
                                                           "10, 11, 12", "20, 21, 22"}));
    // This is a position in the offer, not a column number: 0 stands for "2 I0", found although it
    // is in capitals.
    EXPECT_EQ(named.suggestedI0, 0);

    // Two columns called i0 leave no single one to suggest, which gives -1.
    EXPECT_EQ(offerScanColumns(bothWaysTable("energy i0 i0 a b")).suggestedI0, -1);
    const ScanColumnOffer unnamed = offerScanColumns(bothWaysTable(""));
    EXPECT_EQ(unnamed.columns.front(), "2 col2");
    EXPECT_EQ(unnamed.suggestedI0, -1);
}

TEST(ScanColumnChoice, AChoiceBecomesTheReadersOptionsOrSaysWhatIsMissing) {
    const ScanColumnOffer offer =
        offerScanColumns(bothWaysTable("energy i0 itrans ifluor1 ifluor2"));
    struct Case {
        const char* name;
        ScanColumnChoice choice;
        std::string i0;
        std::string itrans;
        std::vector<std::string> ifluor;
        std::string mu;
        std::string problem;
    };
    using enum SignalKind;
    // A choice holds the kind, the position of i0 and the positions of the signal columns;
    // position p becomes column p + 2. So {3, 2, 3} gives "5", "4": the order of choosing is kept
    // and the repeat dropped. With four columns offered, 4 is one past the end and counts as no
    // i0, and 9 counts as no signal column.
    const Case cases[] = {
        {"transmission", {Transmission, 0, {1}}, "2", "3", {}, "", ""},
        {"fluorescence summed, each column once",
         {Fluorescence, 0, {3, 2, 3}},
         "2",
         "",
         {"5", "4"},
         "",
         ""},
        {"a ready mu needs no i0", {Absorption, 0, {3}}, "", "", {}, "5", ""},
        {"no i0", {Transmission, -1, {1}}, "", "", {}, "", "Choose the i0 column."},
        {"an i0 outside the offer",
         {Fluorescence, 4, {1}},
         "",
         "",
         {},
         "",
         "Choose the i0 column."},
        {"two transmission columns",
         {Transmission, 0, {1, 2}},
         "",
         "",
         {},
         "",
         "Choose one transmission column."},
        {"no fluorescence column",
         {Fluorescence, 0, {9}},
         "",
         "",
         {},
         "",
         "Choose one or more fluorescence columns."},
        {"i0 as its own signal",
         {Transmission, 1, {1}},
         "",
         "",
         {},
         "",
         "The i0 column cannot also be the signal."},
        {"two mu columns", {Absorption, -1, {2, 3}}, "", "", {}, "", "Choose one μ column."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScanColumnOutcome outcome = signalColumnsOfChoice(offer, c.choice);
        EXPECT_EQ(outcome.problem, c.problem);
        // An outcome holds either a problem or columns, and the two must agree before the columns
        // are read.
        ASSERT_EQ(outcome.columns.has_value(), c.problem.empty());
        if (outcome.columns) {
            EXPECT_EQ(outcome.columns->energy, "");
            EXPECT_EQ(outcome.columns->i0, c.i0);
            EXPECT_EQ(outcome.columns->itrans, c.itrans);
            EXPECT_EQ(outcome.columns->ifluor, c.ifluor);
            EXPECT_EQ(outcome.columns->mu, c.mu);
        }
    }
}

TEST(ScanColumnChoice, TheChosenColumnsSettleWhatTheNamesLeftOpen) {
    const ScanTable table = bothWaysTable("energy i0 itrans ifluor1 ifluor2");
    try {
        measureAbsorption(table, {});
        FAIL() << "both ways measured should be ambiguous";
    } catch (const ScanError& error) {
        EXPECT_EQ(error.kind(), ScanErrorKind::AmbiguousSignal);
    }
    const ScanColumnOffer offer = offerScanColumns(table);
    const auto measured = [&](ScanColumnChoice choice) {
        // The choice must be one that yields columns, as both below do, because the optional is
        // dereferenced here.
        return measureAbsorption(table, *signalColumnsOfChoice(offer, choice).columns);
    };
    EXPECT_EQ(measured({SignalKind::Transmission, 0, {1}}).signal, "ln(i0/itrans)");
    EXPECT_EQ(measured({SignalKind::Fluorescence, 0, {2, 3}}).signal, "(ifluor1+ifluor2)/i0");
}

} // namespace
} // namespace vortela
