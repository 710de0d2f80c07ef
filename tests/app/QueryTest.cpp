/*
 * Checks the query panel, where a typed wavelength or energy is converted to the other quantity
 * and looked up for the drawn element. SetUp draws iron first, then simulated typing drives the
 * two boxes. Results are read from the boxes, the value grid and the warnings gathered in
 * messages. One test covers the conversions and refusals reached with Enter, the other the same
 * reading when focus leaves a box.
 */
#include "tests/app/AppFixture.h"

#include <cstdlib>

namespace vortela::test {
namespace {

class QueryTest : public AppTest {
protected:
    void SetUp() override {
        startShown();
        selectAndDraw({Fe});
        ASSERT_TRUE(mainWindow().queryPanel.visible());
        ASSERT_TRUE(messages.log.empty());
    }
};

TEST_F(QueryTest, TypedValuesAreConvertedAndLookedUpOrWarnedAbout) {
    enum class Box { Wavelength, Energy };
    struct Case {
        const char* name;
        Box box;
        const char* typed;
        const char* wavelengthBox;
        const char* energyBox;
        std::vector<std::string> warnings;
        bool gridFilled;
    };
    const std::string outOfRange = "The energy is out of range!";
    // The two values multiply to 12398: 12398 / 8000 gives 1.54975, and 12398 / 1.5 gives 8265.3,
    // shown as 8265. A wavelength of 100 thus means about 124 eV, too low like the energy 100. An
    // out-of-range value empties both boxes; text that gives no usable number stays, with the
    // other box empty. For 1e-320 the quotient, about 1.2e324, exceeds the largest double,
    // 1.8e308.
    const Case cases[] = {
        {"energy", Box::Energy, "8000", " 1.54975", "8000", {}, true},
        {"wavelength", Box::Wavelength, "1.5", "1.5", "8265", {}, true},
        {"wavelength with an exponent", Box::Wavelength, "1.5e0", "1.5e0", "8265", {}, true},
        {"decimal comma", Box::Wavelength, "1,5", "1,5", "", {"Lambda error!"}, false},
        {"energy below the table", Box::Energy, "100", "", "", {outOfRange}, false},
        {"wavelength above the table", Box::Wavelength, "100", "", "", {outOfRange}, false},
        {"negative energy", Box::Energy, "-8000", "", "", {outOfRange}, false},
        {"zero wavelength", Box::Wavelength, "0", "0", "", {"Lambda error!"}, false},
        {"zero energy", Box::Energy, "0", "", "0", {"Energy error!"}, false},
        {"wavelength beyond the doubles",
         Box::Wavelength,
         "1e999",
         "1e999",
         "",
         {"Lambda error!"},
         false},
        {"energy beyond the doubles", Box::Energy, "1e999", "", "1e999", {"Energy error!"}, false},
        {"wavelength too small for an energy",
         Box::Wavelength,
         "1e-320",
         "1e-320",
         "",
         {"Lambda error!"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so without this a refused value could leave the previous
        // case's grid row in place. Errors and beeps are not reset here, which lets the checks
        // after the loop cover every case.
        mainWindow().clearQueryFields();
        messages.warnings.clear();
        typeAndEnter(c.box == Box::Wavelength ? mainWindow().wavelengthBox : mainWindow().energyBox,
                     c.typed);
        EXPECT_EQ(mainWindow().wavelengthBox.text(), c.wavelengthBox);
        EXPECT_EQ(mainWindow().energyBox.text(), c.energyBox);
        EXPECT_EQ(messages.warnings, c.warnings);
        const toolkit::StringGrid& grid = mainWindow().queryGrid;
        if (c.gridFilled) {
            EXPECT_EQ(gridRow(grid, 0),
                      (std::vector<std::string>{"Elem.", "E (Ev)", "Lambda (A)", "f'", "f\""}));
            EXPECT_EQ(grid.cell(0, 1), "Fe");
            // The nearest tabulated energy, with two decimals in row 1.
            const std::string energy = grid.cell(1, 1);
            // Guards the index below: size() is unsigned, so for a shorter text size() - 3 would
            // wrap to a huge position.
            ASSERT_GE(energy.size(), 3u);
            EXPECT_EQ(energy[energy.size() - 3], '.');
            EXPECT_LT(std::abs(std::atof(energy.c_str()) - 8000.0), 300.0);
            EXPECT_FALSE(grid.cell(3, 1).empty());
            EXPECT_FALSE(grid.cell(4, 1).empty());
            EXPECT_EQ(gridRow(grid, 2), std::vector<std::string>(5));
            EXPECT_EQ(grid.colWidth(0), 30);
        } else {
            EXPECT_EQ(gridRow(grid, 1), std::vector<std::string>(5));
        }
    }
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(messages.beeps, 0);
}

TEST_F(QueryTest, LeavingTheBoxReadsItAsEnterDoes) {
    toolkit::EditBox& energyBox = mainWindow().energyBox;
    energyBox.widget()->setFocus();
    ASSERT_TRUE(energyBox.widget()->hasFocus());
    QTest::keyClicks(energyBox.widget(), "8000");
    QTest::keyClick(energyBox.widget(), Qt::Key_Tab);
    EXPECT_FALSE(energyBox.widget()->hasFocus());
    EXPECT_EQ(mainWindow().wavelengthBox.text(), " 1.54975");
    EXPECT_EQ(mainWindow().queryGrid.cell(0, 1), "Fe");

    // Enter then Tab reads an unreadable text twice.
    toolkit::EditBox& wavelengthBox = mainWindow().wavelengthBox;
    wavelengthBox.widget()->setFocus();
    // The box still holds the 1.54975 converted above, and the typed keys would be added to it.
    wavelengthBox.setText("");
    QTest::keyClicks(wavelengthBox.widget(), "1,5");
    QTest::keyClick(wavelengthBox.widget(), Qt::Key_Return);
    QTest::keyClick(wavelengthBox.widget(), Qt::Key_Tab);
    // Nothing clears the list within this test, so a warning raised by the valid 8000 would show
    // as an extra entry.
    EXPECT_EQ(messages.warnings, (std::vector<std::string>{"Lambda error!", "Lambda error!"}));
}

} // namespace
} // namespace vortela::test
