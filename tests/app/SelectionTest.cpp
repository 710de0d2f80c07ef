/*
 * Checks how elements enter and leave the two selection slots, and what each change does to the
 * rest of the main window. Simulated clicks, drags and keys act on the element column; the tests
 * then compare the slots in the program state with the painted cells, the grids and the diagram
 * picture. The chosen data set matters throughout, because an element it lacks is refused without
 * a message. Several tests build on the order of earlier clicks, since the middle button repeats
 * the last action and a third element displaces the second.
 */
#include "tests/app/AppFixture.h"

#include "plot/Palette.h"

namespace vortela::test {
namespace {

using SelectionTest = AppTest;

// Elements are held by atomic number, and -1 marks an empty slot. The count is kept separately in
// SelectionCount, so tests check both where it matters.
std::array<std::int32_t, 2> slotElements(const ProgramState& state) {
    return state.selection.SelectedElements;
}

// The background of an element's cell, away from its centred text.
toolkit::Colour cellBackground(const QImage& image, const toolkit::Rect& cell) {
    return pixelColour(image, cell.left + 1, cell.top + 1);
}

TEST_F(SelectionTest, LeftClicksFillTheSlotsInOrderAndTheThirdReplacesSlotTwo) {
    struct Case {
        const char* name;
        int dataSet;
        std::vector<int> clicks;
        std::array<std::int32_t, 2> filled;
        int count;
    };
    const Case cases[] = {
        {"lithium is missing from Sasaki", SasakiItem, {Li}, {-1, -1}, 0},
        {"lithium is in Brennan and Cowan", BrennanCowanItem, {Li}, {Li, -1}, 1},
        {"iron, copper, zinc", SasakiItem, {Fe, Cu, Zn}, {Fe, Zn}, 2},
        {"iron twice", SasakiItem, {Fe, Fe}, {Fe, Fe}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new program: slots filled by the previous case would otherwise change
        // where the next clicks land. A new program starts with Sasaki, which is why only the
        // other data set has to be chosen.
        program.reset();
        startShown();
        if (c.dataSet != SasakiItem) {
            chooseDataSet(c.dataSet);
            ASSERT_EQ(mainWindow().dataSetChoice.itemIndex(), c.dataSet);
        }
        for (int z : c.clicks) {
            clickElement(z);
        }
        EXPECT_EQ(slotElements(state()), c.filled);
        EXPECT_EQ(state().selection.SelectionCount, c.count);
        EXPECT_TRUE(messages.log.empty());
    }
}

// A drag down the column selects the element pressed; once the button is up, and after Draw,
// only that element's row shows as selected.
TEST_F(SelectionTest, ADragOverTheColumnShowsOnlyTheElementSelected) {
    startShown();
    const QPoint pressed = elementRowCentre(Fe);
    const QPoint passed = elementRowCentre(Fe + 4);
    QTest::mousePress(windowHandle(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(windowHandle(), (pressed + passed) / 2);
    QTest::mouseMove(windowHandle(), passed);
    EXPECT_EQ(mainWindow().elementColumn.selection().bottom, Fe + 4) << "the drag shows its range";
    QTest::mouseRelease(windowHandle(), Qt::LeftButton, {}, passed);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{Fe, -1}));
    // The bottom bound is exclusive: iron, element 26, sits in row 25, so its one-cell range runs
    // from 25 to 26. The drag to element 30 likewise gave a bottom of 30.
    const toolkit::Rect only{0, Fe - 1, 1, Fe};
    EXPECT_EQ(mainWindow().elementColumn.selection(), only);
    click(mainWindow().drawButton);
    EXPECT_EQ(mainWindow().elementColumn.selection(), only);
    const QImage column = elementColumnImage();
    EXPECT_EQ(cellBackground(column, elementCell(Fe + 2)), palette::WindowGrey);
}

TEST_F(SelectionTest, SelectedAndUnavailableRowsArePaintedInTheirColours) {
    startShown();
    // Zinc, the third click, takes slot 2 from copper, so copper's row must have gone back to the
    // plain grey with black text checked below.
    clickElements({Fe, Cu, Zn});
    EXPECT_EQ(cellBackground(elementColumnImage(), elementCell(Fe)), palette::SlotColour1);
    // Zinc is the current row, painted with its slot colour rather than the platform's marking.
    EXPECT_EQ(cellBackground(elementColumnImage(), elementCell(Zn)), palette::SlotColour2);
    EXPECT_EQ(cellBackground(elementColumnImage(), elementCell(Cu)), palette::WindowGrey);
    EXPECT_LT(darkestChannel(elementColumnImage(), elementCell(Cu)), 64) << "black text";

    // Iron in both slots shows slot 1's colour.
    mainWindow().onDeleteSelection();
    clickElements({Fe, Fe});
    EXPECT_EQ(cellBackground(elementColumnImage(), elementCell(Fe)), palette::SlotColour1);

    // Lithium, unavailable with Sasaki, keeps its grey even as the current row, its text grey.
    clickElement(Li);
    const toolkit::Rect li = elementCell(Li);
    ASSERT_EQ(mainWindow().elementColumn.row(), Li - 1);
    EXPECT_EQ(cellBackground(elementColumnImage(), li), palette::UnavailableBackground);
    // The two bounds together pin the text to a middle grey: below 100 it would pass for black,
    // and from 180 up there might be no text at all.
    EXPECT_GE(darkestChannel(elementColumnImage(), li), 100) << "grey text";
    EXPECT_LT(darkestChannel(elementColumnImage(), li), 180) << "some text";
    // With Brennan and Cowan lithium is an ordinary row again.
    chooseDataSet(BrennanCowanItem);
    EXPECT_LT(darkestChannel(elementColumnImage(), li), 64);
}

TEST_F(SelectionTest, RightAndOtherButtonsRemoveOrRepeat) {
    startShown();
    clickElements({Fe, Cu});
    // The highest slot goes, whatever row the pointer is on.
    clickElement(Fe, Qt::RightButton);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{Fe, -1}));
    clickElement(Zn, Qt::RightButton);
    // The first right click empties slot 1; this one finds nothing to remove and must leave the
    // count at 0 rather than take it below.
    clickElement(Zn, Qt::RightButton);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_EQ(state().selection.SelectionCount, 0);

    // The middle button repeats the last left or right action.
    clickElement(Fe);
    // The last action was a left click with iron as the current row, so the repeat adds iron again
    // although the pointer is on copper.
    clickElement(Cu, Qt::MiddleButton);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{Fe, Fe}))
        << "a middle press does not move the current row";
    clickElement(Cu, Qt::RightButton);
    // The right click above took slot 2, and this repeat of it takes slot 1.
    clickElement(Cu, Qt::MiddleButton);
    EXPECT_EQ(state().selection.SelectionCount, 0);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(SelectionTest, AMiddleClickBeforeAnyOtherRemoves) {
    startShown();
    // The arrow keys make beryllium, an available element, the current row.
    QWidget* column = mainWindow().elementColumn.widget();
    column->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(column, Qt::Key_Down);
    }
    // Three steps down from row 0 reach row 3, element 4. It has to be an available element: a
    // refused one would also leave the count at 0 and hide a middle click that wrongly adds.
    ASSERT_EQ(state().CurrentElement, 4);
    clickElement(4, Qt::MiddleButton);
    EXPECT_EQ(state().selection.SelectionCount, 0);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(SelectionTest, ADoubleClickFillsBothSlots) {
    startShown();
    doubleClickElement(Cu);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{Cu, Cu}));
}

TEST_F(SelectionTest, ClickingTheColumnClearsTheQueryAndBlanksTheDiagram) {
    startShown();
    selectAndDraw({Fe});
    moveOnImage(400, 200);
    typeAndEnter(mainWindow().energyBox, "8000");
    // These three checks make sure there is something to clear; without them the blank fields
    // expected later would prove nothing.
    ASSERT_FALSE(mainWindow().readoutGrid.cell(0, 1).empty());
    ASSERT_FALSE(mainWindow().queryGrid.cell(0, 1).empty());
    ASSERT_FALSE(allWhite(mainWindow().diagramImage.picture()));

    clickElement(Li); // refused with Sasaki, the fields are cleared all the same
    EXPECT_EQ(state().selection.SelectionCount, 1);
    EXPECT_EQ(gridRow(mainWindow().readoutGrid, 1), std::vector<std::string>(5));
    EXPECT_EQ(gridRow(mainWindow().queryGrid, 1), std::vector<std::string>(5));
    EXPECT_EQ(mainWindow().readoutGrid.cell(1, 0), "E (Ev)") << "headers stay";
    EXPECT_EQ(mainWindow().wavelengthBox.text(), "");
    EXPECT_EQ(mainWindow().energyBox.text(), "");
    EXPECT_TRUE(allWhite(mainWindow().diagramImage.picture()));
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(SelectionTest, ADataSetLackingTheLastAddedElementBlanksAndKeepsTheSelection) {
    startShown();
    chooseDataSet(BrennanCowanItem);
    selectAndDraw({Fe, Li});
    ASSERT_TRUE(mainWindow().queryPanel.visible());
    // A copy, not a reference, so that the curves from before the switch can be compared with the
    // state after it.
    const CurveStore loaded = state().Curves;
    ASSERT_FALSE(allWhite(mainWindow().diagramImage.picture()));
    typeAndEnter(mainWindow().energyBox, "8000");

    chooseDataSet(SasakiItem);
    EXPECT_TRUE(allWhite(mainWindow().diagramImage.picture()));
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{Fe, Li}));
    EXPECT_EQ(state().LastAddedElement, 0);
    EXPECT_EQ(state().Curves.slot(1).Symbol, loaded.slot(1).Symbol);
    EXPECT_EQ(state().Curves.slot(2).PointCount, loaded.slot(2).PointCount) << "nothing loaded";
    EXPECT_EQ(mainWindow().energyBox.text(), "");
    // A selected element keeps its slot colour even when the data set lacks it; the unavailable
    // grey is for lithium outside the slots.
    EXPECT_EQ(cellBackground(elementColumnImage(), elementCell(Li)), palette::SlotColour2);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(SelectionTest, ADataSetHoldingTheSelectionLoadsItAgain) {
    startShown();
    selectAndDraw({Fe});
    // Taken before the switch, because the two data sets hold different numbers of points for
    // iron. A changed count shows the curve was loaded again without pressing Draw.
    const int sasakiPoints = state().Curves.slot(1).PointCount;
    chooseDataSet(BrennanCowanItem);
    EXPECT_EQ(state().Curves.slot(1).Symbol, "Fe");
    EXPECT_NE(state().Curves.slot(1).PointCount, sasakiPoints);
    EXPECT_FALSE(allWhite(mainWindow().diagramImage.picture()));
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(SelectionTest, ADataSetChangeWithNothingSelectedOnlyClearsTheQuery) {
    startShown();
    chooseDataSet(BrennanCowanItem);
    EXPECT_EQ(state().UnavailableCount, 2);
    // Nothing has been drawn yet, so the diagram stays hidden instead of being shown blank.
    EXPECT_FALSE(mainWindow().diagramImage.visible());
    EXPECT_EQ(state().selection.SelectionCount, 0);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(SelectionTest, DeleteSelectionEmptiesTheSlotsAndKeepsTheEdgeGrid) {
    startShown();
    selectAndDraw({Fe});
    click(mainWindow().deleteSelectionButton);
    EXPECT_EQ(state().selection.SelectionCount, 0);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_EQ(mainWindow().edgeGrid.cell(0, 1), "Fe");
    EXPECT_EQ(mainWindow().edgeGrid.cell(1, 1), "  7112.0");
    EXPECT_TRUE(allWhite(mainWindow().diagramImage.picture()));
    EXPECT_TRUE(mainWindow().queryPanel.visible());
    EXPECT_TRUE(mainWindow().helpBar.visible());
    // Deleting leaves the last added element alone, unlike a switch to a data set that lacks it,
    // which sets it to 0.
    EXPECT_EQ(state().LastAddedElement, Fe);
    EXPECT_NE(cellBackground(elementColumnImage(), elementCell(Fe)), palette::SlotColour1);
}

// The keyboard alone: the arrows reach an element, Space or Enter adds it as a left click
// would, and Draw then draws it; an unavailable element is refused the same way.
TEST_F(SelectionTest, SpaceOrEnterOnTheColumnAddsTheCurrentElement) {
    startShown();
    MainWindow& w = mainWindow();
    QWidget* column = w.elementColumn.widget();
    column->setFocus();
    // The column starts at row 0, so 25 presses lead to row 25, element 26.
    for (int row = 0; row < Fe - 1; ++row) {
        QTest::keyClick(column, Qt::Key_Down);
    }
    ASSERT_EQ(state().CurrentElement, Fe);
    EXPECT_EQ(state().selection.SelectionCount, 0) << "moving alone adds nothing";
    QTest::keyClick(column, Qt::Key_Space);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{Fe, -1}));
    // Three steps from iron, 26, reach copper, 29.
    QTest::keyClick(column, Qt::Key_Down);
    QTest::keyClick(column, Qt::Key_Down);
    QTest::keyClick(column, Qt::Key_Down);
    QTest::keyClick(column, Qt::Key_Return);
    EXPECT_EQ(slotElements(state()), (std::array<std::int32_t, 2>{Fe, Cu}));
    EXPECT_EQ(cellBackground(elementColumnImage(), elementCell(Cu)), palette::SlotColour2);
    click(w.drawButton);
    EXPECT_TRUE(program->diagram.DiagramShown);
    EXPECT_EQ(state().Curves.slot(2).Symbol, "Cu");
    EXPECT_TRUE(messages.log.empty());

    // The keypad's Enter too; on lithium, which Sasaki lacks, nothing is added.
    w.onDeleteSelection();
    column->setFocus();
    // Copper is still the current row after Draw and the deletion, so going from row 28 up to row
    // 2 takes 26 presses. The assertion after the loop would catch a row that had moved.
    for (int row = Cu - 1; row > Li - 1; --row) {
        QTest::keyClick(column, Qt::Key_Up);
    }
    ASSERT_EQ(state().CurrentElement, Li);
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so each needs its
    // own check.
    QTest::keyClick(column, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(state().selection.SelectionCount, 0);
}

} // namespace
} // namespace vortela::test
