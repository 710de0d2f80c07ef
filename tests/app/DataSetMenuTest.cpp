#include "tests/app/AppFixture.h"
#include "tests/app/DiagramRecording.h"

#include "output/DifferenceGrid.h"
#include "output/DifferencesDrawing.h"
#include "plot/MainDiagram.h"
#include "plot/Palette.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <algorithm>

namespace vortela::test {
namespace {

using toolkit::RecordingCanvas;
using Op = RecordingCanvas::Op;

const std::string DataSetMenu = "&Data set";
const std::string CompareWith = "Compare &with";
const std::vector<std::string> DataSetEntries = {"&Brennan and Cowan", "&Sasaki", "&Henke",
                                                 "&Cromer-Liberman"};
constexpr int HenkeNumber = 2;
constexpr int CromerLibermanNumber = 3;

class DataSetMenuTest : public AppTest {
protected:
    bool chooseFromMenu(int number) {
        return mainWindow().window.menu().triggerPath(
            {DataSetMenu, DataSetEntries[static_cast<std::size_t>(number)]});
    }
    bool compareWith(int number) {
        return mainWindow().window.menu().triggerPath(
            {DataSetMenu, CompareWith, DataSetEntries[static_cast<std::size_t>(number)]});
    }
    /// Which of the menu's data-set entries carry a check mark.
    std::vector<bool> menuChecks() {
        std::vector<bool> checks;
        for (const toolkit::MenuItem* entry : mainWindow().dataSetEntries()) {
            checks.push_back(entry->checked());
        }
        return checks;
    }
};

TEST_F(DataSetMenuTest, TheMenuMovesTheRadioGroupsCheckAndTheRadioGroupMovesTheMenus) {
    startShown();
    EXPECT_EQ(menuChecks(), (std::vector<bool>{false, true, false, false}));

    struct Step {
        const char* name;
        int number;           // chosen from the menu, or -1: the radio item below is clicked
        int radioItem;        // clicked, or expected afterwards
        int unavailableCount; // elements greyed in the column
        std::vector<bool> checks;
    };
    const Step steps[] = {
        {"menu: Brennan and Cowan", 0, 0, 2, {true, false, false, false}},
        {"menu: Henke", HenkeNumber, -1, 0, {false, false, true, false}},
        {"menu: Cromer-Liberman", CromerLibermanNumber, -1, 2, {false, false, false, true}},
        {"radio: Sasaki", -1, 1, 11, {false, true, false, false}},
        {"menu: Henke again", HenkeNumber, -1, 0, {false, false, true, false}},
        {"radio: Brennan and Cowan", -1, 0, 2, {true, false, false, false}},
        {"menu: Sasaki", 1, 1, 11, {false, true, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.number >= 0) {
            ASSERT_TRUE(chooseFromMenu(step.number));
        } else {
            chooseDataSet(step.radioItem);
        }
        EXPECT_EQ(mainWindow().dataSetChoice.itemIndex(), step.radioItem);
        EXPECT_EQ(state().DataSetItem, step.number >= 0 ? step.number : step.radioItem);
        EXPECT_EQ(state().UnavailableCount, step.unavailableCount);
        EXPECT_EQ(menuChecks(), step.checks);
    }
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(DataSetMenuTest, ANewSetIsDrawnAndNamedAndSurvivesTheWindowsActivation) {
    startShown();
    ASSERT_TRUE(chooseFromMenu(HenkeNumber));
    selectAndDraw({Fe});
    EXPECT_TRUE(messages.log.empty());
    EXPECT_EQ(state().Curves.slot(1).Symbol, "Fe");
    EXPECT_EQ(diagramTitle(state()), "Element :Fe (Henke)");
    // Henke's f' at its first point above 4 keV: f1 - 26.
    EXPECT_FLOAT_EQ(static_cast<float>(state().Curves.slot(1).F1[0]),
                    static_cast<float>(25.3145 - 26));

    // Another window's activation and back must not fall back to the radio group's (empty)
    // check.
    mainWindow().onActivated();
    EXPECT_EQ(state().DataSetItem, HenkeNumber);
    click(mainWindow().drawButton);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(DataSetMenuTest, ComparingIronInSasakiAndHenkeDrawsTitlesAndDiffersBoth) {
    startShown();
    EXPECT_FALSE(compareWith(HenkeNumber)) << "nothing selected";
    clickElement(Fe);
    EXPECT_FALSE(compareWith(1)) << "Sasaki with itself";
    ASSERT_TRUE(compareWith(HenkeNumber));
    EXPECT_TRUE(messages.log.empty());

    MainWindow& w = mainWindow();
    EXPECT_EQ(state().selection.SelectionCount, 2);
    EXPECT_EQ(state().Curves.slot(1).name(), "Fe (Sasaki)");
    EXPECT_EQ(state().Curves.slot(2).name(), "Fe (Henke)");
    EXPECT_NE(state().Curves.slot(1).PointCount, state().Curves.slot(2).PointCount);
    EXPECT_EQ(w.dataSetChoice.itemIndex(), 1) << "slot 1 keeps the chosen set";
    EXPECT_TRUE(w.diagramImage.visible());
    EXPECT_TRUE(w.displayDifferencesButton.visible());

    // The diagram draws both curves under a title naming both.
    const RecordingCanvas diagram = recordMainDiagram(*program);
    EXPECT_GT(linesDrawnIn(diagram, palette::Slot1Curve), 100);
    EXPECT_GT(linesDrawnIn(diagram, palette::Slot2Curve), 100);
    EXPECT_EQ(diagram.texts().at(0), "Elements :Fe (Sasaki) (Blue) + Fe (Henke) (red)");
    const QImage image = w.diagramImage.picture();
    EXPECT_GT(countColour(image, palette::Slot1Curve), 100);
    EXPECT_GT(countColour(image, palette::Slot2Curve), 100);

    // The readout names each row's data set.
    moveOnImage(520, 200);
    EXPECT_EQ(w.readoutGrid.cell(0, 1), "Fe (Sasaki)");
    EXPECT_EQ(w.readoutGrid.cell(0, 2), "Fe (Henke)");

    // The Differences window shows Henke less Sasaki.
    click(w.displayDifferencesButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(program->differencesWindow.window.widget()));
    EXPECT_GT(countColour(program->differencesWindow.differencesImage.picture(),
                          palette::DifferenceF1Green),
              200);
    const DifferenceGrid grid = computeDifferenceGrid(state());
    RecordingCanvas differences;
    drawDifferences(differences, 600, 400, 640, state(), grid);
    EXPECT_EQ(
        differences.texts().at(0),
        "Green: f'(Fe (Henke))- f'(Fe (Sasaki))  Maroon: f\"  (Fe (Henke))- f\"(Fe (Sasaki))");
    int differing = 0;
    for (int i = 1; i <= DifferenceGridSize; ++i) {
        EXPECT_DOUBLE_EQ(grid.deltaF1(i), grid.resampledF1(2, i) - grid.resampledF1(1, i));
        differing += std::abs(grid.deltaF1(i)) > 0.01 ? 1 : 0;
    }
    EXPECT_GT(differing, DifferenceGridSize / 2) << "two tabulations of Fe differ";
    EXPECT_LT(grid.DeltaMin, grid.DeltaMax);
    program->differencesWindow.onCancel();

    // A selection change ends the comparison as it ends any selection.
    clickElement(Fe, Qt::RightButton);
    EXPECT_EQ(state().ComparedDataSet, -1);
    EXPECT_EQ(state().selection.SelectionCount, 1);
    click(w.drawButton);
    EXPECT_EQ(state().Curves.slot(1).name(), "Fe");
    EXPECT_EQ(diagramTitle(state()), "Element :Fe (Sasaki)");
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(DataSetMenuTest, AComparisonWithASetLackingTheElementWarnsAndKeepsTheSelection) {
    startShown();
    ASSERT_TRUE(chooseFromMenu(HenkeNumber));
    clickElement(2); // helium: Henke has it, the Cromer-Liberman calculation does not
    EXPECT_TRUE(compareWith(CromerLibermanNumber));
    EXPECT_EQ(messages.warnings,
              std::vector<std::string>{"erreur:HE not found (Cromer-Liberman)!"});
    EXPECT_EQ(state().selection.SelectionCount, 1);
    EXPECT_EQ(state().ComparedDataSet, -1);
}

} // namespace
} // namespace vortela::test
