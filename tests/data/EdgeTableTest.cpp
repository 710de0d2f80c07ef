/*
 * Checks the reading of six edge energies for one element from a text table, given as strings
 * through an in-memory stream. The cases cover symbol spelling, line ends, entries that are absent
 * or end early, and text that is no number. An absent element gives zeros, while an unreadable
 * number throws a FileFormatError naming file, line and text.
 */
#include "data/EdgeTable.h"
#include "data/FileError.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vortela {
namespace {

using Edges = std::array<Real, EdgeCount>;

Edges read(const std::string& text, const std::string& symbol) {
    std::istringstream in(text);
    return readEdgeEnergies(in, "wedges.txt", symbol);
}

// Compared exactly with what is read, so the table text and these literals must give the same Real
// values.
const Edges Iron = {7112, 844.6, 719.9, 706.8, 91.3, 52.7};

TEST(EdgeTable, MatchingEntries) {
    // Starts after the symbol, so that a case can put any spelling of it in front. The atomic
    // number and weight come before the six energies and are not returned.
    const std::string feLine = " 26 55.847 7112.0 844.6 719.9 706.8 91.3 52.7\r\n";
    struct Case {
        const char* name;
        std::string text;
        const char* symbol;
        Edges expected;
    };
    // Where the table ends inside an entry, the energies read so far stay and the rest are zero.
    // The \x1A case splits its string before FE because F and E are hex digits and would otherwise
    // be taken into the escape.
    const std::vector<Case> cases = {
        {"upper case", "MN 25 54.9 6539 769.1 649.9 638.7 82.3 47.2\r\nFE" + feLine, "FE", Iron},
        {"mixed case", "Fe" + feLine, "FE", Iron},
        {"lower case", "fe" + feLine, "FE", Iron},
        {"first of two entries", "FE" + feLine + "FE 26 1 1 2 3 4 5 6\r\n", "FE", Iron},
        {"LF line ends",
         "MN 25 54.9 6539 1 2 3 4 5\nFE 26 55.847 7112 844.6 719.9 706.8 "
         "91.3 52.7\n",
         "FE", Iron},
        {"CR line ends",
         "MN 25 54.9 6539 1 2 3 4 5\rFE 26 55.847 7112 844.6 719.9 706.8 91.3 "
         "52.7\r",
         "FE", Iron},
        {"one letter followed by a blank",
         "U  92 238.03 115606 21757 20948 17166 5548 5182\r\n",
         "U",
         {115606, 21757, 20948, 17166, 5548, 5182}},
        {"one letter alone on its line",
         "U\r\n92 238.03 115606 21757 20948 17166 5548 5182\r\n",
         "U",
         {115606, 21757, 20948, 17166, 5548, 5182}},
        {"tabs and trailing text", "FE\t26\t55.8\t7112\t844.6\t719.9\t706.8\t91.3\t52.7 x y\r\n",
         "FE", Iron},
        {"absent element", "FE" + feLine, "CU", {}},
        {"end-of-data byte hides the rest",
         "MN 25 54.9 1 2 3 4 5 6\r\n\x1A"
         "FE" +
             feLine,
         "FE",
         {}},
        {"table ends inside the entry", "FE 26 55.8 7112 844.6", "FE", {7112, 844.6, 0, 0, 0, 0}},
        {"empty table", "", "FE", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text, c.symbol), c.expected);
    }
}

TEST(EdgeTable, UnreadableNumbersNameFileLineAndText) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // A symbol fills the first two columns, so a leading blank takes one of them and leaves "E"
    // where a number is due. An empty line passes for an entry as well, and its numbers are then
    // looked for on the next line, where "FE" stands.
    const std::vector<Case> cases = {
        {"two-letter symbol after a blank", "MN 25 54.9 1 2 3 4 5 6\r\n FE 26 55.8 1 2 3 4 5 6\r\n",
         "wedges.txt: line 2: cannot read \"E\" as a number"},
        {"empty line before the entry", "MN 25 54.9 1 2 3 4 5 6\r\n\r\nFE 26 55.8 1 2 3 4 5 6\r\n",
         "wedges.txt: line 3: cannot read \"FE\" as a number"},
        {"garbage for an energy", "FE 26 55.8 7112 84x.6 1 2 3 4\r\n",
         "wedges.txt: line 1: cannot read \"84x.6\" as a number"},
        {"not a decimal", "FE 26 55.8 inf 1 2 3 4 5\r\n",
         "wedges.txt: line 1: cannot read \"inf\" as a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read(c.text, "FE");
            // Reached when the read returns normally, which would otherwise let a case pass
            // without checking its message.
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& error) {
            EXPECT_STREQ(error.what(), c.expected);
        }
    }
}

} // namespace
} // namespace vortela
