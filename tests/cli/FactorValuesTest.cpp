/*
 * Checks nearest and interpolated values against the window's query, against small curves whose
 * answers can be worked out by hand, and against the real tables. readCurve loads an element
 * straight from its factor file and windowState loads it through the window's loader, so both
 * paths can be asked for the same energy. Edge energies pass through tableJumpEdges, which moves
 * them into the table's own jump, before interpolatedValues uses them to decide where no line may
 * be drawn. The remaining tests cover a slot filled several times and the messages for absent
 * elements and energies out of range.
 */
#include "cli/FactorValues.h"

#include "cli/DataSetNames.h"
#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FileError.h"
#include "data/Loader.h"
#include "data/MappedFile.h"
#include "data/NumberText.h"
#include "query/EnergyQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

namespace vortela::cli {
namespace {

constexpr int Fe = 26;
constexpr int Cu = 29;
constexpr int Se = 34;

// Throws InputError when the data set lacks the element, which the test of absent elements relies
// on. The slot is used after the mapped file has gone out of scope.
std::unique_ptr<CurveSlot> readCurve(DataSet dataSet, int z) {
    const std::string path =
        (std::filesystem::path(VORTELA_DATA_DIR) / factorFileName(dataSet)).string();
    const MappedFile file(path);
    auto slot = std::make_unique<CurveSlot>();
    readElementCurve(file.bytes(), path, dataSet, z, *slot);
    return slot;
}

// The window's state after drawing one element, loaded by the window's own loader.
std::unique_ptr<ProgramState> windowState(DataSet dataSet, int z) {
    auto state = std::make_unique<ProgramState>();
    state->DataSetItem = dataSetItem(dataSet);
    state->selection.SelectionCount = 1;
    // The selection counts from 1, and the element's row in the query's grid is likewise row 1.
    state->selection.element(1) = z;
    const LoadOutcome outcome =
        loadSelectedElements(*state, {[](const std::string&) {}, [] {}}, VORTELA_DATA_DIR);
    EXPECT_EQ(outcome, LoadOutcome::Complete);
    return state;
}

Real energyAt(const CurveSlot& slot, int index) {
    return slot.Energy[static_cast<std::size_t>(index)];
}

struct NearestCase {
    const char* name;
    DataSet dataSet;
    int z;
    // A function of the loaded slot, because cases such as a tie or the last point depend on
    // energies known only once the file is read.
    std::function<Real(const CurveSlot&)> energy;
};

TEST(FactorValuesTest, NearestPointIsTheOneTheWindowsQueryShows) {
    const std::vector<NearestCase> cases = {
        {"Fe at its K edge, Sasaki", DataSet::Sasaki, Fe, [](const CurveSlot&) { return 7112.0; }},
        {"a tie goes to the higher point", DataSet::Sasaki, Fe,
         [](const CurveSlot& s) { return (energyAt(s, 249) + energyAt(s, 250)) / 2; }},
        {"just below the middle goes to the lower point", DataSet::Sasaki, Fe,
         [](const CurveSlot& s) {
             // Steps to the next representable value towards zero, the smallest possible move off
             // the tie, so even the slightest lean must choose the lower point.
             return std::nextafter((energyAt(s, 249) + energyAt(s, 250)) / 2, 0.0);
         }},
        {"exactly on a point", DataSet::BrennanCowan, Fe,
         [](const CurveSlot& s) { return energyAt(s, 137); }},
        {"the first point", DataSet::BrennanCowan, Cu,
         [](const CurveSlot& s) { return energyAt(s, 0); }},
        {"the last point", DataSet::Sasaki, Se,
         [](const CurveSlot& s) { return energyAt(s, s.count() - 1); }},
        {"Se at its K edge", DataSet::Sasaki, Se, [](const CurveSlot&) { return 12658.0; }},
        {"Cu between two Brennan and Cowan points", DataSet::BrennanCowan, Cu,
         [](const CurveSlot&) { return 8979.0; }},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slot = readCurve(c.dataSet, c.z);
        const Real energy = c.energy(*slot);
        const auto state = windowState(c.dataSet, c.z);
        const QueryOutcome window = lookUpEnergy(*state, energy);
        // Asserted because the grid is dereferenced below, which needs a lookup that succeeded.
        ASSERT_TRUE(window.Grid);
        const FactorValues mine = nearestValues(*slot, energy);
        const auto& row = (*window.Grid)[1];
        // The grid holds formatted text, so the values are put into the same form first;
        // differences smaller than the printed digits do not show.
        EXPECT_EQ(formatFixed(mine.energy, 7, 2), row[1]);
        EXPECT_EQ(formatFixed(mine.f1, 7, 3), row[3]);
        EXPECT_EQ(formatFixed(mine.f2, 7, 3), row[4]);
    }
}

// A hand-made curve: f' falls by one per 100 eV and f'' rises by two, with a K edge at 1150
// and an L1 edge exactly on the point at 1300.
CurveSlot handCurve() {
    // Only the symbol, the count and the points are set here. The slot's extremes, such as F1Min,
    // are not computed, so a test on this curve must not depend on them.
    CurveSlot slot;
    slot.Symbol = "Fe";
    const std::array<Real, 4> energies = {1000, 1100, 1200, 1300};
    slot.PointCount = 0;
    for (Real e : energies) {
        const auto at = static_cast<std::size_t>(slot.PointCount++);
        slot.Energy[at] = e;
        // The points come out as (0, 0), (-1, 2), (-2, 4) and (-3, 6). The first f' is really
        // negative zero, which still compares equal to the expected 0.
        slot.F1[at] = -(e - 1000) / 100;
        slot.F2[at] = 2 * (e - 1000) / 100;
    }
    return slot;
}

struct InterpolationCase {
    const char* name;
    std::array<Real, EdgeCount> edges;
    Real energy;
    // Its energy is the one asked for, not that of a tabulated point, unlike the result of
    // nearestValues.
    FactorValues expected;
};

TEST(FactorValuesTest, InterpolationNeverCrossesAnEdge) {
    const std::array<Real, EdgeCount> edges = {1150, 1300, 0, 0, 0, 0};
    // An edge belongs to the gap below it, counting the gap's upper point but not its lower one.
    // So 1050 lies halfway between two points and gives -0.5 and 1, while 1149 and 1150, on either
    // side of the edge at 1150, take the points at 1100 and 1200 unchanged. An edge energy of 0
    // has no effect. With edges at both 1110 and 1190, 1180 is 20 eV from the upper point and 80
    // from the lower, so the upper one is used.
    const std::vector<InterpolationCase> cases = {
        {"between two points", edges, 1050, {1050, -0.5, 1}},
        {"a quarter of the way", edges, 1025, {1025, -0.25, 0.5}},
        {"on a point", edges, 1100, {1100, -1, 2}},
        {"below an edge: the point below", edges, 1149, {1149, -1, 2}},
        {"on the edge: the point above", edges, 1150, {1150, -2, 4}},
        {"above an edge: the point above", edges, 1151, {1151, -2, 4}},
        {"an edge on the upper point keeps the lower point", edges, 1250, {1250, -2, 4}},
        {"the first point", edges, 1000, {1000, 0, 0}},
        {"the last point", edges, 1300, {1300, -3, 6}},
        {"two edges around the energy: the nearer point",
         {1110, 1190, 0, 0, 0, 0},
         1180,
         {1180, -2, 4}},
    };
    const CurveSlot slot = handCurve();
    for (const InterpolationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(interpolatedValues(slot, c.edges, c.energy), c.expected);
    }
}

TEST(FactorValuesTest, InterpolatesTheRealDataOnBothSidesOfTheIronKEdge) {
    // Brennan and Cowan tabulate Fe at 7087.2 and 7116.7 eV around its K edge at 7112 eV.
    const auto slot = readCurve(DataSet::BrennanCowan, Fe);
    const std::array<Real, EdgeCount> edges = {7112.0, 844.6, 719.9, 706.8, 91.3, 52.7};
    int below = 0;
    // Stops at the last point below the edge. It takes for granted that the first point lies below
    // 7112 eV and that the table runs past it; the two assertions then confirm that the pair
    // encloses the edge.
    while (energyAt(*slot, below + 1) < 7112) {
        ++below;
    }
    const FactorValues low{energyAt(*slot, below), slot->F1[below], slot->F2[below]};
    const FactorValues high{energyAt(*slot, below + 1), slot->F1[below + 1], slot->F2[below + 1]};
    ASSERT_LT(low.energy, 7112);
    ASSERT_GT(high.energy, 7112);

    EXPECT_EQ(interpolatedValues(*slot, edges, 7100), (FactorValues{7100, low.f1, low.f2}));
    EXPECT_EQ(interpolatedValues(*slot, edges, 7114), (FactorValues{7114, high.f1, high.f2}));
    const FactorValues next{energyAt(*slot, below + 2), slot->F1[below + 2], slot->F2[below + 2]};
    // The gap above the edge holds no edge itself, so ordinary interpolation must return there,
    // and halfway along it gives the mean of the two points. The comparison allows for rounding in
    // the last digits.
    const Real middle = (high.energy + next.energy) / 2;
    const FactorValues between = interpolatedValues(*slot, edges, middle);
    EXPECT_DOUBLE_EQ(between.f1, (high.f1 + next.f1) / 2);
    EXPECT_DOUBLE_EQ(between.f2, (high.f2 + next.f2) / 2);
}

// A curve around an edge at 7112 eV whose jump the table places a little above it.
CurveSlot jumpCurve(const std::vector<std::array<Real, 2>>& points) {
    CurveSlot slot;
    slot.Symbol = "Fe";
    for (const auto& [energy, f2] : points) {
        // Starts from the count of a newly made slot, so the points fill it from the first index
        // on.
        const auto at = static_cast<std::size_t>(slot.PointCount++);
        slot.Energy[at] = energy;
        // f' mirrors f'' only to give the slot a value; the rise the test is about is the one in
        // f''.
        slot.F1[at] = -f2;
        slot.F2[at] = f2;
    }
    return slot;
}

TEST(FactorValuesTest, EdgesMoveIntoTheTablesOwnJump) {
    const CurveSlot jumpAbove =
        jumpCurve({{7000, 0.5}, {7110, 0.48}, {7112.05, 0.47}, {7112.45, 3.9}, {7120, 3.8}});
    // The jump has no width here: two points share 7112.5 eV, so there is no gap between them for
    // an edge to be moved into.
    const CurveSlot bothSidesAtOneEnergy =
        jumpCurve({{7000, 0.5}, {7112.5, 0.47}, {7112.5, 3.9}, {7120, 3.8}});
    struct Case {
        const char* name;
        // A reference, so both curves have to be declared before the cases and outlive them.
        const CurveSlot& slot;
        Real edge;
        Real expected;
    };
    // The jump runs from 7112.05 to 7112.45, which puts its middle at 7112.25. An edge is drawn
    // there from either side, from 7112 as well as from 7113, but one already above the lower
    // point and not beyond the upper one stays where it is.
    const Case cases[] = {
        {"beside the jump: to its middle", jumpAbove, 7112, 7112.25},
        {"beyond the jump: to its middle", jumpAbove, 7113, 7112.25},
        {"inside the jump: stays", jumpAbove, 7112.3, 7112.3},
        {"on the jump's upper point: stays", jumpAbove, 7112.45, 7112.45},
        {"no rise within reach: stays", jumpAbove, 7300, 7300},
        {"unknown: stays", jumpAbove, 0, 0},
        {"both sides at one energy: stays", bothSidesAtOneEnergy, 7112, 7112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<Real, EdgeCount> edges = {c.edge, 0, 0, 0, 0, 0};
        // The tolerance is needed because decimal energies such as 7112.05 have no exact binary
        // form, so the computed middle may differ slightly from the literal.
        EXPECT_NEAR(tableJumpEdges(c.slot, edges)[0], c.expected, 1e-3);
    }
}

// Where a table's jump lies beside the edge table's energy, interpolating with the edges moved
// into the jump never mixes its two sides: each third of the way gives the nearer side's point.
// These tables put Fe K, Sc K, Xe L3 and Zr K 0.05 to 3.5 eV from the edge table.
TEST(FactorValuesTest, InterpolationNeverJoinsTheTwoSidesOfATablesJump) {
    struct Case {
        const char* name;
        DataSet dataSet;
        int z;
        // An index into the edge energies in the order K, L1, L2, L3, M1, M2, so 0 is K and 3 is
        // L3.
        int edge;
        Real below; // about, the last point below the jump
    };
    const Case cases[] = {
        {"Sasaki Fe K", DataSet::Sasaki, Fe, 0, 7112.05},
        {"Chantler Sc K", DataSet::Chantler, 21, 0, 4492.43},
        {"Chantler Xe L3", DataSet::Chantler, 54, 3, 4780.85},
        {"computed Xe L3", DataSet::CromerLiberman, 54, 3, 4781.9},
        {"Henke Zr K", DataSet::Henke, 40, 0, 17995.8},
    };
    const std::string edgePath = (std::filesystem::path(VORTELA_DATA_DIR) / "wedges.txt").string();
    std::ifstream edgeFile(edgePath);
    const std::string edgeText{std::istreambuf_iterator<char>(edgeFile), {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slot = readCurve(c.dataSet, c.z);
        const std::array<Real, EdgeCount> edges =
            readEdgeEnergies(edgeText, edgePath, elementSymbol(c.z));
        int k = 0;
        // The listed energy is rounded, so 0.01 eV is added to make sure the point it names is
        // reached and not stopped short of. The assertion on low.energy then confirms the right
        // point was found.
        while (energyAt(*slot, k + 1) < c.below + 0.01) {
            ++k;
        }
        const FactorValues low{energyAt(*slot, k), slot->F1[k], slot->F2[k]};
        const FactorValues high{energyAt(*slot, k + 1), slot->F1[k + 1], slot->F2[k + 1]};
        ASSERT_NEAR(low.energy, c.below, 0.01);
        // Guards the premise of the case: f'' has to grow by more than half between the two
        // points, or there is no jump to test.
        ASSERT_GT(high.f2, 1.5 * low.f2) << "no jump after " << low.energy;
        const Real edge = edges[static_cast<std::size_t>(c.edge)];
        // If the edge already lay in this gap, interpolation would keep the sides apart without
        // any move, and the case would prove nothing about tableJumpEdges.
        ASSERT_FALSE(edge > low.energy && edge <= high.energy) << "the edge lies in the jump";
        const std::array<Real, EdgeCount> jumps = tableJumpEdges(*slot, edges);
        // With the edge moved to the middle, the point a third of the way up lies below it and the
        // one two thirds up lies above. Each must give its own side's values exactly, where a
        // straight line would blend in a third of the other side.
        const Real third = (high.energy - low.energy) / 3;
        const FactorValues lowSide = interpolatedValues(*slot, jumps, low.energy + third);
        const FactorValues highSide = interpolatedValues(*slot, jumps, high.energy - third);
        EXPECT_EQ(lowSide.f1, low.f1);
        EXPECT_EQ(lowSide.f2, low.f2);
        EXPECT_EQ(highSide.f1, high.f1);
        EXPECT_EQ(highSide.f2, high.f2);
    }
}

// The command line fills one unfilled slot with each element in turn: after a longer record of
// another element, with its own extremes, it must read exactly as a fresh slot read alone.
TEST(FactorValuesTest, AReusedSlotReadsAsAFreshOne) {
    const std::string path =
        (std::filesystem::path(VORTELA_DATA_DIR) / factorFileName(DataSet::CromerLiberman))
            .string();
    const MappedFile file(path);
    auto reused = std::make_unique<CurveSlot>(CurveSlot::Unfilled{});
    // Fe comes twice, once after uranium and once after Se, so what either leaves behind in the
    // slot would show.
    for (int z : {92, Fe, Se, Fe}) {
        SCOPED_TRACE(z);
        storeElementCurve(findElementRecord(file.bytes(), path, DataSet::CromerLiberman, z), z,
                          *reused);
        const auto fresh = readCurve(DataSet::CromerLiberman, z);
        // Must hold before the comparisons below, which walk both slots over the same number of
        // points.
        ASSERT_EQ(reused->count(), fresh->count());
        // Only the points in use are compared, since entries beyond the count may still hold those
        // of an earlier element.
        const auto points = static_cast<std::size_t>(fresh->count());
        EXPECT_TRUE(std::equal(fresh->Energy.begin(), fresh->Energy.begin() + points,
                               reused->Energy.begin()));
        EXPECT_TRUE(std::equal(fresh->F1.begin(), fresh->F1.begin() + points, reused->F1.begin()));
        EXPECT_TRUE(std::equal(fresh->F2.begin(), fresh->F2.begin() + points, reused->F2.begin()));
        EXPECT_EQ(reused->Symbol, fresh->Symbol);
        EXPECT_EQ(
            std::tie(reused->F1Min, reused->F1Max, reused->F2Min, reused->F2Max, reused->F1MinIndex,
                     reused->F1MaxIndex, reused->F2MinIndex, reused->F2MaxIndex),
            std::tie(fresh->F1Min, fresh->F1Max, fresh->F2Min, fresh->F2Max, fresh->F1MinIndex,
                     fresh->F1MaxIndex, fresh->F2MinIndex, fresh->F2MaxIndex));
    }
}

TEST(FactorValuesTest, AnElementTheSetLacksNamesWhatTheSetHolds) {
    struct Case {
        const char* name;
        DataSet dataSet;
        int z;
        std::string message;
    };
    // Neighbouring elements are joined into a range and a lone one is named by itself, as in "Be
    // to Bi and U".
    const std::vector<Case> cases = {
        {"lithium in Sasaki", DataSet::Sasaki, 3,
         "Li is not in the Sasaki table, which holds Be to Bi and U"},
        {"hydrogen in Brennan and Cowan", DataSet::BrennanCowan, 1,
         "H is not in the Brennan and Cowan table, which holds Li to U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readCurve(c.dataSet, c.z);
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            // The expected message is a std::string, so the texts are compared and not the
            // pointers.
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(FactorValuesTest, AnEnergyOutsideTheTableSaysTheRange) {
    const auto slot = readCurve(DataSet::Sasaki, Fe);
    // The first point itself belongs to the table, so the lower limit must be accepted.
    EXPECT_NO_THROW(checkEnergyInTable(*slot, energyAt(*slot, 0), "x", DataSet::Sasaki));
    try {
        // The text passed in opens the message word for word, so the caller decides how the energy
        // is described, for example as a wavelength with its energy in brackets.
        checkEnergyInTable(*slot, 3000, "3000 eV", DataSet::Sasaki);
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        // Both sides are C strings here, and EXPECT_EQ would compare their addresses.
        EXPECT_STREQ(e.what(),
                     "3000 eV is outside the Sasaki table of Fe, which runs from 4290.12 to "
                     "39994.9 eV");
    }
}

} // namespace
} // namespace vortela::cli
