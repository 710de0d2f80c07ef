/*
 * Checks what happens when a wavelength or an energy is typed into its box. readWavelengthBox and
 * readEnergyBox return a QueryOutcome that says which box texts and grid cells to replace and
 * which warning to show; an unset member leaves things as they are. A text passes through parsing
 * and conversion, then the test that the selection is loaded, then the plot range, and last the
 * lookup in the curves. The order matters, because each stage has its own warning or its own
 * effect on boxes and grid.
 */
#include "query/EnergyQuery.h"
#include "tests/support/CurveFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vortela {
namespace {

using Point = test::TablePoint;

/// A hand-made state: Fe in slot 1 on 8000, 8100, 8200, 8400 eV, a plot range of 7000 to
/// 9000 eV, one element selected.
class EnergyQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setSlot(1, "Fe",
                {{8000, -1.0, 1.0}, {8100, -2.0, 2.0}, {8200, -3.0, 3.0}, {8400, -4.0, 4.0}});
        state->Plot.EnergyMin = 7000;
        state->Plot.EnergyMax = 9000;
        select(1);
    }

    /// Fe, then Cu, selected and loaded as they are.
    void select(int count) {
        // The atomic numbers are 26 for Fe and 29 for Cu, with -1 for a free place.
        state->selection.SelectedElements = {count >= 1 ? 26 : -1, count >= 2 ? 29 : -1};
        state->selection.SelectionCount = count;
        // The selection and data set are copied as loaded; without this a query would only answer
        // that Draw has to be pressed. The curves are not touched, so a test that selects Cu fills
        // slot 2 itself.
        state->loadedSelection = state->selection;
        state->loadedDataSetItem = state->DataSetItem;
    }

    void setSlot(int k, const std::string& symbol, const std::vector<Point>& points) {
        test::fillSlot(state->Curves.slot(k), symbol, points);
    }

    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
};

// Leaves Warning unchecked, because some outcomes without changes carry one and others do not;
// each caller tests it.
void expectNoChange(const QueryOutcome& outcome) {
    EXPECT_FALSE(outcome.wavelengthBoxText);
    EXPECT_FALSE(outcome.energyBoxText);
    EXPECT_FALSE(outcome.EmptyBothBoxes);
    EXPECT_FALSE(outcome.Grid);
}

void expectBothBoxesEmptiedOutOfRange(const QueryOutcome& outcome) {
    EXPECT_TRUE(outcome.EmptyBothBoxes);
    // An empty text differs from an unset one: it clears the box, where an unset text would keep
    // what was typed. The grid is unset here and so keeps its earlier values.
    EXPECT_EQ(outcome.wavelengthBoxText, "");
    EXPECT_EQ(outcome.energyBoxText, "");
    EXPECT_FALSE(outcome.Grid);
    EXPECT_EQ(outcome.Warning, "The energy is out of range!");
}

TEST_F(EnergyQueryTest, WavelengthWritesTheRoundedEnergyAndLooksUpTheUnroundedOne) {
    // 12398 / 1.5 = 8265.333...: nearer 8265.4 than 8265.1, while 8265 itself would take 8265.1.
    setSlot(1, "Fe", {{8000, -1.0, 1.0}, {8265.1, -2.0, 2.0}, {8265.4, -3.0, 3.0}});
    const QueryOutcome outcome = readWavelengthBox(*state, "1.5");
    EXPECT_EQ(outcome.energyBoxText, "8265");
    EXPECT_FALSE(outcome.wavelengthBoxText) << "the typed wavelength stays as typed";
    EXPECT_FALSE(outcome.Warning);
    ASSERT_TRUE(outcome.Grid);
    // The energy shown is that of the table point, not the typed one. The wavelength belongs to it
    // as well: 12398 / 8265.4 = 1.49999, shown as 1.5000.
    EXPECT_EQ((*outcome.Grid)[1],
              (std::array<std::string, 5>{"Fe", "8265.40", "  1.5000", " -3.000", "  3.000"}));
    EXPECT_EQ((*outcome.Grid)[2], (std::array<std::string, 5>{}));
}

TEST_F(EnergyQueryTest, EnergyWritesTheWavelength) {
    const QueryOutcome outcome = readEnergyBox(*state, "8000");
    // 12398 / 8000 = 1.54975, padded to eight characters.
    EXPECT_EQ(outcome.wavelengthBoxText, " 1.54975");
    EXPECT_FALSE(outcome.energyBoxText) << "the typed energy stays as typed";
    EXPECT_FALSE(outcome.Warning);
    ASSERT_TRUE(outcome.Grid);
    EXPECT_EQ((*outcome.Grid)[0][0], "Elem.");
    EXPECT_EQ((*outcome.Grid)[1][0], "Fe");
    EXPECT_EQ((*outcome.Grid)[1][1], "8000.00");
    EXPECT_EQ((*outcome.Grid)[1][3], " -1.000");
}

// 8050 is 50 from both 8000 and 8100 and takes 8100; 8300 is 100 from both 8200 and 8400 and takes
// 8400. The readout under the mouse sends ties to the lower point instead. An energy below the
// table, such as 7500, takes the first point without a warning as long as it is inside the plot
// range.
TEST_F(EnergyQueryTest, TakesTheNearestPointWithTiesToTheHigherOne) {
    struct Case {
        const char* name;
        const char* energy;
        const char* shownEnergy;
        const char* f1;
    };
    const Case cases[] = {
        {"below the first point", "7500", "8000.00", " -1.000"},
        {"on the first point", "8000", "8000.00", " -1.000"},
        {"just above the first point", "8000.5", "8000.00", " -1.000"},
        {"on a tabulated energy", "8100", "8100.00", " -2.000"},
        {"halfway goes up", "8050", "8100.00", " -2.000"},
        {"halfway over a wider gap goes up", "8300", "8400.00", " -4.000"},
        {"just below halfway goes down", "8049.99", "8000.00", " -1.000"},
        {"just above halfway goes up", "8050.01", "8100.00", " -2.000"},
        {"on the last point", "8400", "8400.00", " -4.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QueryOutcome outcome = readEnergyBox(*state, c.energy);
        EXPECT_FALSE(outcome.Warning);
        ASSERT_TRUE(outcome.Grid);
        EXPECT_EQ((*outcome.Grid)[1][1], c.shownEnergy);
        EXPECT_EQ((*outcome.Grid)[1][3], c.f1);
    }
}

// The bounds are also the first and last table energies, so both lookups succeed. 7999.99 would
// find the first point as well, so its refusal can only come from the range test.
TEST_F(EnergyQueryTest, BothRangeBoundsAreInclusive) {
    state->Plot.EnergyMin = 8000;
    state->Plot.EnergyMax = 8400;
    for (const char* energy : {"8000", "8400"}) {
        SCOPED_TRACE(energy);
        const QueryOutcome outcome = readEnergyBox(*state, energy);
        EXPECT_FALSE(outcome.Warning);
        EXPECT_TRUE(outcome.Grid);
    }
    for (const char* energy : {"7999.99", "8400.01"}) {
        SCOPED_TRACE(energy);
        expectBothBoxesEmptiedOutOfRange(readEnergyBox(*state, energy));
    }
}

TEST_F(EnergyQueryTest, OutOfTheZoomedRangeEmptiesBothBoxes) {
    state->Plot.EnergyMin = 8000; // zoomed to 8000-9000 eV
    state->Plot.EnergyMax = 9000;
    struct Case {
        const char* name;
        // Both readers have the same signature, so one table can hold cases for either box.
        QueryOutcome (*read)(const ProgramState&, std::string_view);
        const char* text;
    };
    // Negative input is a valid number and is converted, so it fails as out of range and not as an
    // error of its box: 12398 / -1.5 is about -8265 eV.
    const Case cases[] = {
        {"energy above the zoom", readEnergyBox, "10000"},
        // 12398 / 1.2398 = 10000 eV: energyBox is written, then emptied by the range test.
        {"wavelength below the zoom", readWavelengthBox, "1.2398"},
        {"negative energy", readEnergyBox, "-8000"},
        {"negative wavelength", readWavelengthBox, "-1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectBothBoxesEmptiedOutOfRange(c.read(*state, c.text));
    }
}

TEST_F(EnergyQueryTest, TwoElementsShowTheEnergyChosenForTheSecond) {
    setSlot(1, "Fe", {{8000, -1.0, 1.0}, {8100, -2.0, 2.0}});
    setSlot(2, "Cu", {{8010, -5.0, 5.0}, {8090, -6.0, 6.0}});
    select(2);
    // At 8060 eV Fe takes 8100 and Cu takes 8090; both rows show 8090.
    const QueryOutcome outcome = readEnergyBox(*state, "8060");
    EXPECT_FALSE(outcome.Warning);
    ASSERT_TRUE(outcome.Grid);
    EXPECT_EQ((*outcome.Grid)[1],
              (std::array<std::string, 5>{"Fe", "8090.00", "  1.5325", " -2.000", "  2.000"}));
    EXPECT_EQ((*outcome.Grid)[2],
              (std::array<std::string, 5>{"Cu", " 8090.0", "  1.5325", " -6.000", "  6.000"}));
}

// One slot without a point is enough to hold back the whole grid: Fe would take 8400 at 8350 eV,
// but Cu has nothing there. The point at 8300 is not used although it is only 50 eV away.
TEST_F(EnergyQueryTest, ASlotWithoutAPointAtOrAboveTheEnergyKeepsTheGrid) {
    struct Case {
        const char* name;
        std::vector<Point> secondSlot;
    };
    const Case cases[] = {
        {"second table ends below the energy", {{8000, -5.0, 5.0}, {8300, -6.0, 6.0}}},
        {"second slot holds no point", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setSlot(2, "Cu", c.secondSlot);
        select(2);
        const QueryOutcome outcome = readEnergyBox(*state, "8350");
        // The warning has the same words as the one for the plot range. The two cases differ in
        // the boxes, which are emptied there and kept here, since 8350 lies inside the range.
        EXPECT_EQ(outcome.Warning, "The energy is out of range!");
        EXPECT_FALSE(outcome.Grid);
        EXPECT_FALSE(outcome.EmptyBothBoxes);
        EXPECT_EQ(outcome.wavelengthBoxText, " 1.48479") << "the box keeps the text just written";
    }
}

TEST_F(EnergyQueryTest, NoElementSelectedLeavesTheGridWithoutAWarning) {
    // The loaded selection is made empty too, so the two still match and no request to draw
    // appears.
    select(0);
    const QueryOutcome outcome = readEnergyBox(*state, "8000");
    EXPECT_EQ(outcome.wavelengthBoxText, " 1.54975");
    EXPECT_FALSE(outcome.Grid);
    EXPECT_FALSE(outcome.Warning);
    // The range test still applies.
    expectBothBoxesEmptiedOutOfRange(readEnergyBox(*state, "20000"));
}

// Values may only show under the names of the elements they belong to: a selection other than
// the one loaded is told to press Draw, and nothing is written.
TEST_F(EnergyQueryTest, ASelectionThatIsNotLoadedIsToldToDrawFirst) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        int dataSetItem;
    };
    const Case cases[] = {
        {"nothing loaded yet", {26}, -2},
        {"Cu added without Draw", {26, 29}, 1},
        {"Fe replaced by Cu", {29}, 1},
        {"another data set", {26}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(1);
        // The value -2 only marks the case in this table; it stands for a state in which no Draw
        // has taken place.
        if (c.dataSetItem == -2) {
            state->loadedSelection = Selection{};
            state->loadedDataSetItem = -1;
        } else {
            state->DataSetItem = c.dataSetItem;
        }
        state->selection = Selection{};
        for (int z : c.selected) {
            // The count is raised first and then used as the index, since elements are numbered
            // from 1.
            state->selection.element(++state->selection.SelectionCount) = z;
        }
        // 1e9 eV is far outside the plot range, yet the request to draw is expected: the loaded
        // selection is tested before the range, and the boxes are not emptied.
        for (const QueryOutcome& outcome :
             {readEnergyBox(*state, "8000"), readWavelengthBox(*state, "1.5"),
              lookUpEnergy(*state, 8000), readEnergyBox(*state, "1e9")}) {
            expectNoChange(outcome);
            EXPECT_EQ(outcome.Warning, "Press \"Draw\" to load the selected elements first.");
        }
        // Text that is no number is reported ahead of the request to draw, because parsing comes
        // first.
        EXPECT_EQ(readEnergyBox(*state, "x").Warning, "Energy error!");
        // select copies DataSetItem as the loaded one at the start of a case, so the value has to
        // be 1 again before another case runs.
        state->DataSetItem = 1;
    }
}

// An empty box counts as no query, unlike text that cannot be read, which gets the warning of its
// box.
TEST_F(EnergyQueryTest, AnEmptyBoxDoesNothing) {
    for (const auto& outcome : {readWavelengthBox(*state, ""), readEnergyBox(*state, "")}) {
        expectNoChange(outcome);
        EXPECT_FALSE(outcome.Warning);
    }
}

TEST_F(EnergyQueryTest, ValuesWithoutACounterpartAreReportedByTheirBox) {
    // Either no number, or one whose conversion would divide by zero or overflow: the box's own
    // warning and nothing else. The state's range covers every double, so no range test hides
    // a fault behind its own warning.
    state->Plot.EnergyMin = -1e308;
    state->Plot.EnergyMax = 1e308;
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text goes through both boxes, as both conversions divide 12398 by the input. For 1e-306
    // the reciprocal, 1e306, still fits in a double, but 12398 / 1e-306 = 1.2398e310 exceeds the
    // largest one, about 1.8e308. The conversion itself therefore has to be checked, not just the
    // reciprocal.
    const Case cases[] = {
        {"not a number", "abc"},
        {"comma", "1,5"},
        {"trailing blank", "1.5 "},
        {"zero", "0"},
        {"negative zero", "-0"},
        {"lone point", "."},
        {"overflow", "1e999"},
        {"underflow to zero", "1e-999"},
        {"nan", "nan"},
        {"smallest subnormal: its reciprocal overflows", "4.9e-324"},
        {"tiny: the conversion overflows", "1e-306"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QueryOutcome lambda = readWavelengthBox(*state, c.text);
        expectNoChange(lambda);
        EXPECT_EQ(lambda.Warning, "Lambda error!");
        const QueryOutcome energy = readEnergyBox(*state, c.text);
        expectNoChange(energy);
        EXPECT_EQ(energy.Warning, "Energy error!");
    }
}

// 12398 / 1e-300 = 1.2398e304, which has 305 digits before the decimal point. The second Fe point
// at 1e305 and the raised upper limit let the lookup succeed, so the grid is filled as well.
TEST_F(EnergyQueryTest, AnEnergyBeyondThirtyTwoBitsIsWrittenInFull) {
    state->Plot.EnergyMax = 1e306;
    setSlot(1, "Fe", {{8000, -1.0, 1.0}, {1e305, -2.0, 2.0}});
    const QueryOutcome outcome = readWavelengthBox(*state, "1e-300");
    ASSERT_TRUE(outcome.energyBoxText);
    EXPECT_EQ(outcome.energyBoxText->size(), 305u);
    EXPECT_EQ(outcome.energyBoxText->substr(0, 5), "12398");
    EXPECT_TRUE(outcome.Grid);
    // Out of the usual range it is emptied by the range test like any other energy.
    state->Plot.EnergyMax = 9000;
    expectBothBoxesEmptiedOutOfRange(readWavelengthBox(*state, "1e-300"));
}

TEST(EnergyBoxTextTest, RoundsHalfToEvenAsAPlainInteger) {
    struct Case {
        const char* name;
        Real energy;
        const char* expected;
    };
    // 8265.5 and 8264.5 both go to their even neighbour, 8266 and 8264. A result of zero is
    // written without a sign, so -0.4 gives 0 and not -0. The last case exceeds a signed 32-bit
    // integer and must still come out digit by digit, without an exponent.
    const Case cases[] = {
        {"below a half", 8265.333, "8265"},
        {"above a half", 8265.6, "8266"},
        {"half to an even neighbour above", 8265.5, "8266"},
        {"half to an even neighbour below", 8264.5, "8264"},
        {"half of one goes to zero", 0.5, "0"},
        {"negative half", -2.5, "-2"},
        {"small negative shows no sign", -0.4, "0"},
        {"beyond 32 bits", 3e9 + 0.5, "3000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(energyBoxText(c.energy), c.expected);
    }
}

// Eight characters are a minimum, not a limit: 1.54975 has seven and gets one blank, 12.39800 fits
// exactly, and 123.98000 takes nine without being cut.
TEST(WavelengthBoxTextTest, FiveDecimalsInAtLeastEightCharacters) {
    EXPECT_EQ(wavelengthBoxText(12398.0 / 8000), " 1.54975");
    EXPECT_EQ(wavelengthBoxText(12.398), "12.39800");
    EXPECT_EQ(wavelengthBoxText(123.98), "123.98000");
}

} // namespace
} // namespace vortela
