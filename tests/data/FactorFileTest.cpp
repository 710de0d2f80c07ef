/*
 * Checks the reader of binary factor files, which finds an element's record and fills a curve slot
 * and a plot range from it. A record is a six-byte header, two for the symbol and four for the
 * point count, followed by 12 bytes a point: energy, f' and f''. Files are built in memory by the
 * fixture functions, with or without an element index and its checksums at the front. With an
 * index the reader goes straight to the record; without one it walks from record to record by
 * their counts. A refused file throws a FileFormatError and leaves slot and range untouched.
 */
#include "data/FactorFile.h"
#include "data/FileError.h"
#include "tests/support/FactorFileFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace vortela {
namespace {

using test::appendRecord;
using test::FixtureIndexEntry;
using test::FixturePoint;
using test::indexedFile;
using test::recordsStart;

// A slot and range with the load's start values.
struct Target {
    CurveSlot slot;
    // Minimum and maximum of energy, f' and f'' in turn. The minima start high and the maxima low,
    // so that the first point read replaces them; the refusal tests also use 100000 as the sign of
    // an untouched range.
    PlotRange range{100000, -100000, 1000, -1000, 1000, -1000};
    Target() {
        slot.F1Min = slot.F2Min = 10000;
        slot.F1Max = slot.F2Max = -10000;
    }
};

// Opens a new stream over the bytes on each call, so that one search never starts where another
// stopped.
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
    // The NUL case gives its length, since a string made from the bare literal would end before
    // the NUL and be one byte short.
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
        // A record of another element comes first, so the search must compare symbols and step
        // over 12 bytes of points to reach the wanted one.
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
    // Indices count from 1. f' is lowest, -4, at points 3 and 7, and f'' highest, 7, at points 4
    // and 7; the earlier point is kept both times, so a comparison that also accepts equal values
    // would give 7 for both.
    appendRecord(bytes, "FE",
                 {{4000, -1, 5},
                  {5000, -3, 1},
                  {6000, -4, 2},
                  {7000, 1, 7},
                  {8000, 2, 3},
                  {9000, 0, 4},
                  {10000, -4, 7}});
    // Were this second record read as well, or instead, the count and the extremes would differ.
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
    // A marker value: with no points there is no extreme to place, so the index must come back as
    // it went in.
    target.slot.F1MinIndex = 42;
    ASSERT_TRUE(scan(bytes, "FE", target));
    EXPECT_EQ(target.slot.PointCount, 0);
    EXPECT_EQ(target.slot.F1Min, 10000);
    EXPECT_EQ(target.slot.F1MinIndex, 42);
}

TEST(FactorFile, NotFoundCases) {
    std::string negativeCount;
    // Taken as a length, -5 points would move the search 60 bytes back. It counts as no points
    // instead, so the next header follows at once and the search ends at the end of the file.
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
    // Five points more than a slot holds, with energies rising by 1 eV, so the last one kept has
    // 4000 + MaxPoints - 1 and the range must end there too.
    for (int k = 0; k < MaxPoints + 5; ++k) {
        points.push_back({4000.0F + static_cast<float>(k), -1, 1});
    }
    std::string bytes;
    appendRecord(bytes, "FE", points);
    // To reach copper the reader must step over all the points stored for iron, including the five
    // that do not fit in a slot.
    appendRecord(bytes, "CU", {{8000, -2, 2}});
    Target iron;
    ASSERT_TRUE(scan(bytes, "FE", iron));
    EXPECT_EQ(iron.slot.PointCount, MaxPoints);
    EXPECT_EQ(iron.slot.Energy[MaxPoints - 1], 4000 + MaxPoints - 1);
    EXPECT_EQ(iron.range.EnergyMax, 4000 + MaxPoints - 1);
    Target copper;
    EXPECT_TRUE(scan(bytes, "CU", copper));
}

// A file the reader must refuse when asked for FE, with a message holding `expected`.
struct RefusedFile {
    const char* name;
    std::string bytes;
    const char* expected;
};

// Each file is refused with its message, and the slot and the range are left as they were.
void expectEachRefused(const std::vector<RefusedFile>& files) {
    for (const RefusedFile& c : files) {
        SCOPED_TRACE(c.name);
        Target target;
        try {
            scan(c.bytes, "FE", target);
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& error) {
            // Looks for a part of the message, so that a case may give just the words that matter
            // to it.
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(target.slot.PointCount, 0);
        EXPECT_EQ(target.range.EnergyMin, 100000);
    }
}

TEST(FactorFile, MalformedFilesFailNamingTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<RefusedFile> cases;
    {
        std::string b;
        // The header promises 3 points, 36 bytes, but a single point of 12 bytes follows.
        appendRecord(b, "FE", 3, {{8000, 1, 1}});
        cases.push_back({"matching record cut short", b,
                         "sasaki.an: record for FE at byte 0 cut short: its 3 points need 36 "
                         "bytes, the file holds 12 more"});
    }
    {
        std::string b;
        // 2147483647 points of 12 bytes make 25769803764 bytes, beyond 32 bits, so the size must
        // be worked out in a wider type or it would wrap and could seem to fit. The record is not
        // the one asked for, yet it must be checked, as the search has to step over it.
        appendRecord(b, "CU", std::numeric_limits<std::int32_t>::max(), {{8000, 1, 1}});
        cases.push_back({"huge count of another record", b,
                         "sasaki.an: record for CU at byte 0 cut short: its 2147483647 points "
                         "need 25769803764 bytes, the file holds 12 more"});
    }
    {
        std::string b;
        appendRecord(b, "CU", {{8000, 1, 1}});
        // Three bytes where a six-byte header is due. They start at byte 18, after copper's header
        // of 6 and its one point of 12.
        b.append("FE\x01");
        cases.push_back({"header cut short", b,
                         "sasaki.an: record header at byte 18 cut short: the file ends 3 bytes "
                         "into it"});
    }
    {
        // The damaged header is named by where it starts, its bytes escaped.
        std::string b;
        appendRecord(b, "CU", {{8000, 1, 1}});
        appendRecord(b, "\x7F\xC3", 9, {});
        cases.push_back({"damaged symbol", b,
                         "sasaki.an: record for \\x7F\\xC3 at byte 18 cut short: its 9 points "
                         "need 108 bytes, the file holds 0 more"});
    }
    {
        std::string b;
        // The first point is sound, so the message must count to the second, and the slot must not
        // keep the first.
        appendRecord(b, "FE", {{8000, 1, 1}, {9000, nan, 1}});
        cases.push_back({"NaN", b, "not a finite number at point 2"});
    }
    {
        std::string b;
        appendRecord(b, "FE", {{inf, 1, 1}});
        cases.push_back({"infinity", b, "not a finite number at point 1"});
    }
    expectEachRefused(cases);
}

TEST(FactorFile, ElementIndexLeadsStraightToTheRecord) {
    // Between the index and the records lies a record whose count runs past the end of the
    // file: a search from the start would stop there, the index passes it by.
    std::string records;
    appendRecord(records, "XX", 1000000, {});
    // Offsets within the records alone; the index needs offsets from the start of the file, so the
    // length of what precedes the records is added below. With 72 bytes in front, copper's 6
    // becomes 78 and iron's 36 becomes 108.
    const auto cuAt = static_cast<std::uint32_t>(records.size());
    appendRecord(records, "Cu", {{8000, -1, 2}, {9000, -2, 3}});
    const auto feAt = static_cast<std::uint32_t>(records.size());
    appendRecord(records, "FE", {{7000, -5, 4}});
    const std::uint32_t start = recordsStart(2);
    const std::string bytes =
        indexedFile({{"Cu", start + cuAt, 2}, {"Fe", start + feAt, 1}}, records);

    Target copper;
    ASSERT_TRUE(scan(bytes, "CU", copper));
    EXPECT_EQ(copper.slot.PointCount, 2);
    EXPECT_EQ(copper.slot.Energy[1], 9000);
    EXPECT_EQ(copper.range, (PlotRange{8000, 9000, -2, -1, 2, 3}));
    Target iron;
    ASSERT_TRUE(scan(bytes, "FE", iron));
    EXPECT_EQ(iron.slot.F1[0], -5);
    Target zinc;
    // The index settles that zinc is absent. A walk through the records would have thrown at the
    // overlong one instead of returning false.
    EXPECT_FALSE(scan(bytes, "ZN", zinc));
    EXPECT_EQ(zinc.slot.PointCount, 0);
    // The same bytes through the reader of a mapped file.
    const std::span<const unsigned char> file(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size());
    EXPECT_EQ(findRecordOffset(file, "sasaki.an", "FE"), start + feAt);
}

TEST(FactorFile, ElementIndexOrChecksumsThatDoNotHoldAreRefused) {
    std::string records;
    appendRecord(records, "CU", {{8000, -1, 2}});
    const auto feAt = static_cast<std::uint32_t>(records.size());
    appendRecord(records, "FE", {{7000, -5, 4}, {7100, -5, 4}});
    const std::uint32_t start = recordsStart(2);
    // Only iron's index entry varies; copper's stays right, so that a refusal comes from what the
    // case sets for iron.
    const auto file = [&](std::uint32_t feOffset, std::int32_t feCount) {
        return indexedFile({{"CU", start, 1}, {"FE", feOffset, feCount}}, records);
    };
    // Takes the bytes by value and flips one bit in the copy, so the intact file can serve several
    // cases.
    const auto changed = [](std::string bytes, std::size_t at) {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    const std::string intact = file(start + feAt, 2);
    // The index takes 6 + 2 * 12 = 30 bytes, its checksums reach to byte 72, and iron's record
    // starts at 72 + 18 = 90. Cutting 22 bytes into that record leaves 16 after its header, where
    // 24 are needed. The same place, byte 112, begins the second point's f'; a low bit changed
    // there leaves a finite, plausible number, which the checksum alone can expose. Changing byte
    // 1 spoils the index's "##" mark, so the checksums are met with no index before them.
    expectEachRefused({
        {"index cut short", indexedFile({{"CU", 18, 1}}, "").substr(0, 12),
         "sasaki.an: element index cut short at byte 12"},
        {"negative number of entries", std::string("##\xff\xff\xff\xff", 6),
         "sasaki.an: element index with a negative number of entries"},
        {"offset past the end", file(4000000000u, 2),
         "sasaki.an: the element index points FE to byte 4000000000, where its record does "
         "not start"},
        {"offset inside the index", file(6, 2), "points FE to byte 6, where"},
        {"offset at another element's record", file(start, 2), "points FE to byte 72, where"},
        {"offset in the middle of a record", file(start + feAt + 1, 2), "points FE to byte"},
        {"count unlike the record's", file(start + feAt, 1), "points FE to byte 90, where"},
        {"record cut short", intact.substr(0, start + feAt + 6 + 12 + 4),
         "sasaki.an: record for FE at byte 90 cut short: its 2 points need 24 bytes, the file "
         "holds 16 more"},
        {"index without its checksums, as earlier builds wrote it", intact.substr(0, 30) + records,
         "sasaki.an: no checksums of 2 records after the element index, at byte 30: the file "
         "is damaged or was made by an older vortela-data"},
        {"a byte of the index changed", changed(intact, 20),
         "sasaki.an: the element index is damaged: its checksum does not match"},
        {"a byte of the checksums changed", changed(intact, 50),
         "sasaki.an: the element index is damaged: its checksum does not match"},
        {"a low bit of one of FE's values changed", changed(intact, start + feAt + 6 + 12 + 4),
         "sasaki.an: record for FE at byte 90 is damaged: its checksum does not match"},
        {"the index's own header changed", changed(intact, 1),
         "sasaki.an: checksums at byte 30 without the element index before them: the file is "
         "damaged"},
    });
    // A record put before the index: the index no longer opens the file, and it and its
    // checksums are passed over as records.
    std::string moved;
    // This header with a negative count is six bytes long and has no points, so the walk goes on
    // directly to the index. The index's offsets are now six bytes off and must not be used.
    appendRecord(moved, "ZZ", -5, {});
    Target iron;
    ASSERT_TRUE(scan(moved + intact, "FE", iron));
    EXPECT_EQ(iron.slot.PointCount, 2);
}

// Values no tabulation holds are refused with the element and the point, whatever reads the
// file: energies that do not ascend, or beyond 1 eV to 1 MeV, and f' or f'' beyond what an
// atom scatters.
TEST(FactorFile, ImpossibleValuesAreRefusedWithTheirPoint) {
    struct Case {
        const char* name;
        std::vector<FixturePoint> points;
        const char* expected; // empty: accepted
    };
    // Energies may repeat once, for the two sides of an edge, but a third point at the same energy
    // is refused. The energy bounds themselves, 1 eV and 1 MeV, are accepted, while an f'' of
    // exactly 200 is not.
    const std::vector<Case> cases = {
        {"ascending", {{7000, -1, 0.5f}, {8000, -2, 3}, {9000, -1, 3}}, ""},
        {"the two sides of an edge share an energy",
         {{7000, -1, 0.5f}, {7112, -8, 0.5f}, {7112, -8, 3.9f}, {8000, -2, 3}},
         ""},
        {"f'' of zero and the bounds' insides", {{1, -199.9f, 0}, {1e6f, 199.9f, 199.9f}}, ""},
        {"an energy set far up",
         {{7000, -1, 0.5f}, {30000, -2, 3}, {9000, -1, 3}},
         "sasaki.an: record for FE at point 3: the energy 9000 eV is not above 30000 eV, that "
         "of point 2"},
        {"three points at one energy",
         {{7112, -8, 0.5f}, {7112, -8, 3.9f}, {7112, -8, 3.9f}},
         "sasaki.an: record for FE at point 3: the energy 7112 eV is not above 7112 eV, that "
         "of point 2"},
        {"a negative energy",
         {{-7000, -1, 0.5f}},
         "sasaki.an: record for FE at point 1: the energy -7000 eV lies outside 1 eV to 1 MeV"},
        {"an energy beyond a MeV",
         {{7000, -1, 0.5f}, {2e6f, -1, 0.5f}},
         "sasaki.an: record for FE at point 2: the energy 2e+06 eV lies outside 1 eV to 1 MeV"},
        {"f' beyond any atom",
         {{7000, -250, 0.5f}},
         "sasaki.an: record for FE at point 1: f' = -250 e lies outside -200 to 200 e"},
        {"a negative f''",
         {{7000, -1, -0.5f}},
         "sasaki.an: record for FE at point 1: f'' = -0.5 e lies outside 0 to 200 e"},
        {"f'' beyond any atom",
         {{7000, -1, 200}},
         "sasaki.an: record for FE at point 1: f'' = 200 e lies outside 0 to 200 e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        appendRecord(bytes, "FE", c.points);
        Target target;
        try {
            EXPECT_TRUE(scan(bytes, "FE", target));
            // Fails if a file that should be refused is accepted, since its expected message is
            // not empty. An accepted case that throws fails in the handler in the same way, as the
            // message there would have to be empty.
            EXPECT_STREQ("", c.expected);
            EXPECT_EQ(target.slot.PointCount, static_cast<std::int32_t>(c.points.size()));
        } catch (const FileFormatError& error) {
            EXPECT_STREQ(error.what(), c.expected);
            // The points before the bad one must not stay in the slot either, as in the case of
            // the energy set far up, where two good points come first.
            EXPECT_EQ(target.slot.PointCount, 0);
        }
    }
}

} // namespace
} // namespace vortela
