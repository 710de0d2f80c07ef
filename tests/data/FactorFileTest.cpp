#include "data/FactorFile.h"
#include "data/FileError.h"
#include "tests/support/FactorFileFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace vortela {
namespace {

using test::appendRecord;
using test::FixturePoint;

// A slot and range with the load's start values.
struct Target {
    CurveSlot slot;
    PlotRange range{100000, -100000, 1000, -1000, 1000, -1000};
    Target() {
        slot.F1Min = slot.F2Min = 10000;
        slot.F1Max = slot.F2Max = -10000;
    }
};

bool scan(const std::string& bytes, const std::string& symbol, Target& target) {
    std::istringstream in(bytes);
    return readFactorRecord(in, "sasaki.an", symbol, target.slot, target.range);
}

TEST(FactorFile, SymbolFieldPaddingAndCase) {
    struct Case {
        const char* name;
        std::string field;
        const char* search;
    };
    const std::vector<Case> cases = {
        {"letter then blank", "H ", "H"},
        {"blank then letter", " H", "H"},
        {"lower case and NUL", std::string("h\0", 2), "H"},
        {"letter then tab", "H\t", "H"},
        {"upper", "FE", "FE"},
        {"mixed", "Fe", "FE"},
        {"lower", "fe", "FE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        appendRecord(bytes, "CU", {{8000, -1, 2}});
        appendRecord(bytes, c.field, {{9000, -2, 3}});
        Target target;
        ASSERT_TRUE(scan(bytes, c.search, target));
        EXPECT_EQ(target.slot.PointCount, 1);
        EXPECT_EQ(target.slot.Energy[0], 9000);
    }
}

TEST(FactorFile, FirstOfTwoRecordsWinsAndExtremesKeepFirstIndex) {
    std::string bytes;
    appendRecord(bytes, "FE",
                 {{4000, -1, 5},
                  {5000, -3, 1},
                  {6000, -4, 2},
                  {7000, 1, 7},
                  {8000, 2, 3},
                  {9000, 0, 4},
                  {10000, -4, 7}});
    appendRecord(bytes, "FE", {{1, 1, 1}});
    Target target;
    ASSERT_TRUE(scan(bytes, "FE", target));
    const CurveSlot& slot = target.slot;
    EXPECT_EQ(slot.PointCount, 7);
    EXPECT_EQ(slot.F1Min, -4);
    EXPECT_EQ(slot.F1MinIndex, 3);
    EXPECT_EQ(slot.F1Max, 2);
    EXPECT_EQ(slot.F1MaxIndex, 5);
    EXPECT_EQ(slot.F2Max, 7);
    EXPECT_EQ(slot.F2MaxIndex, 4);
    EXPECT_EQ(slot.F2MinIndex, 2);
    EXPECT_EQ(target.range, (PlotRange{4000, 10000, -4, 2, 1, 7}));
}

TEST(FactorFile, EmptyRecordKeepsStartValuesAndIndices) {
    std::string bytes;
    appendRecord(bytes, "FE", {});
    Target target;
    target.slot.F1MinIndex = 42;
    ASSERT_TRUE(scan(bytes, "FE", target));
    EXPECT_EQ(target.slot.PointCount, 0);
    EXPECT_EQ(target.slot.F1Min, 10000);
    EXPECT_EQ(target.slot.F1MinIndex, 42);
}

TEST(FactorFile, NotFoundCases) {
    std::string negativeCount;
    appendRecord(negativeCount, "CU", -5, {});
    appendRecord(negativeCount, "NI", {{8000, 1, 1}});
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"empty file", ""}, {"negative count skips nothing", negativeCount}}) {
        SCOPED_TRACE(name);
        Target target;
        EXPECT_FALSE(scan(bytes, "FE", target));
        EXPECT_EQ(target.slot.PointCount, 0);
    }
}

TEST(FactorFile, LongRecordKeepsFirstPointsAndTheFileStaysReadable) {
    std::vector<FixturePoint> points;
    for (int k = 0; k < MaxPoints + 5; ++k) {
        points.push_back({4000.0F + static_cast<float>(k), -1, 1});
    }
    std::string bytes;
    appendRecord(bytes, "FE", points);
    appendRecord(bytes, "CU", {{8000, -2, 2}});
    Target iron;
    ASSERT_TRUE(scan(bytes, "FE", iron));
    EXPECT_EQ(iron.slot.PointCount, MaxPoints);
    EXPECT_EQ(iron.slot.Energy[MaxPoints - 1], 4000 + MaxPoints - 1);
    EXPECT_EQ(iron.range.EnergyMax, 4000 + MaxPoints - 1);
    Target copper;
    EXPECT_TRUE(scan(bytes, "CU", copper));
}

TEST(FactorFile, MalformedFilesFailNamingTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    std::vector<Case> cases;
    {
        std::string b;
        appendRecord(b, "FE", 3, {{8000, 1, 1}});
        cases.push_back({"matching record cut short", b, "sasaki.an: record for FE cut short"});
    }
    {
        std::string b;
        appendRecord(b, "CU", std::numeric_limits<std::int32_t>::max(), {{8000, 1, 1}});
        cases.push_back({"huge count of another record", b, "sasaki.an: record for CU cut short"});
    }
    {
        std::string b;
        appendRecord(b, "CU", {{8000, 1, 1}});
        b.append("FE\x01");
        cases.push_back({"header cut short", b, "sasaki.an: record header cut short"});
    }
    {
        std::string b;
        appendRecord(b, "FE", {{8000, 1, 1}, {9000, nan, 1}});
        cases.push_back({"NaN", b, "not a finite number at point 2"});
    }
    {
        std::string b;
        appendRecord(b, "FE", {{inf, 1, 1}});
        cases.push_back({"infinity", b, "not a finite number at point 1"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target;
        try {
            scan(c.bytes, "FE", target);
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(target.slot.PointCount, 0);
        EXPECT_EQ(target.range.EnergyMin, 100000);
    }
}

} // namespace
} // namespace vortela
