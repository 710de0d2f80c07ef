#include "tests/app/AppFixture.h"
#include "tests/app/DiagramRecording.h"

#include "data/NumberText.h"
#include "output/DifferenceGrid.h"
#include "output/DifferencesDrawing.h"
#include "plot/MainDiagram.h"
#include "plot/Palette.h"
#include "plot/Readout.h"
#include "toolkit/canvas/BitmapCanvas.h"
#include "toolkit/canvas/RecordingCanvas.h"
#include "toolkit/controls/AccessKeys.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <algorithm>

namespace vortela::test {
namespace {

using toolkit::RecordingCanvas;
using Op = RecordingCanvas::Op;

const std::string DataSetMenu = "&Data set";
const std::string CompareWith = "Compare &with";
const std::vector<std::string> DataSetEntries = {"&Brennan and Cowan", "&Sasaki", "&Henke",
                                                 "&Cromer-Liberman", "Ch&antler"};
constexpr int HenkeNumber = 2;
constexpr int CromerLibermanNumber = 3;
constexpr int ChantlerNumber = 4;
constexpr int Se = 34;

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

/// Every entry of the menu and of its submenus, each with the access letters of its siblings.
void expectAccessKeysOfTheirOwn(const QList<QAction*>& entries, const std::string& where) {
    std::vector<char> keys;
    for (const QAction* entry : entries) {
        if (entry->isSeparator()) {
            continue;
        }
        const std::string caption = entry->text().toStdString();
        const char key = toolkit::accessKeyOf(caption);
        EXPECT_NE(key, 0) << where << " ▸ " << caption << " has no access key";
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0)
            << where << " ▸ " << caption << " shares its access key";
        keys.push_back(key);
        if (entry->menu() != nullptr) {
            expectAccessKeysOfTheirOwn(entry->menu()->actions(), where + " ▸ " + caption);
        }
    }
}

TEST_F(DataSetMenuTest, EveryMenuEntryHasAnAccessKeyOfItsOwn) {
    startShown();
    auto* window = static_cast<QMainWindow*>(mainWindow().window.widget());
    expectAccessKeysOfTheirOwn(window->menuBar()->actions(), "menu bar");
    EXPECT_EQ(toolkit::accessKeyOf(PlanWavelengthsCaption), 'w');
}

TEST_F(DataSetMenuTest, TheMenuMovesTheRadioGroupsCheckAndTheRadioGroupMovesTheMenus) {
    startShown();
    EXPECT_EQ(menuChecks(), (std::vector<bool>{false, true, false, false, false}));

    struct Step {
        const char* name;
        int number;           // chosen from the menu, or -1: the radio item below is clicked
        int radioItem;        // clicked, or expected afterwards
        int unavailableCount; // elements greyed in the column
        std::vector<bool> checks;
    };
    const Step steps[] = {
        {"menu: Brennan and Cowan", 0, 0, 2, {true, false, false, false, false}},
        {"menu: Henke", HenkeNumber, -1, 0, {false, false, true, false, false}},
        {"menu: Cromer-Liberman", CromerLibermanNumber, -1, 2, {false, false, false, true, false}},
        {"menu: Chantler", ChantlerNumber, -1, 0, {false, false, false, false, true}},
        {"radio: Sasaki", -1, 1, 11, {false, true, false, false, false}},
        {"menu: Henke again", HenkeNumber, -1, 0, {false, false, true, false, false}},
        {"radio: Brennan and Cowan", -1, 0, 2, {true, false, false, false, false}},
        {"menu: Sasaki", 1, 1, 11, {false, true, false, false, false}},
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

// A set whose file is missing cannot be drawn: after the file's error the window goes on
// showing, naming and answering for the set that is drawn.
TEST_F(DataSetMenuTest, ASetWhoseFileIsMissingLeavesTheWindowOnTheDrawnSet) {
    startShown();
    selectAndDraw({Fe});
    const QImage drawn = mainWindow().diagramImage.picture();
    fs::remove(dir / "henke.an");
    ASSERT_TRUE(chooseFromMenu(HenkeNumber));
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("henke.an"), std::string::npos) << messages.errors[0];

    EXPECT_EQ(state().DataSetItem, SasakiItem);
    EXPECT_EQ(menuChecks(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(mainWindow().dataSetChoice.itemIndex(), SasakiItem);
    EXPECT_EQ(diagramTitle(state()), "Element :Fe (Sasaki)");
    EXPECT_EQ(mainWindow().diagramImage.picture(), drawn);
    moveOnImage(520, 200);
    EXPECT_EQ(mainWindow().readoutGrid.cell(0, 1), "Fe") << "the readout answers";
    typeAndEnter(mainWindow().energyBox, "8000");
    EXPECT_EQ(mainWindow().queryGrid.cell(0, 1), "Fe") << "the query answers";
    EXPECT_TRUE(messages.warnings.empty());

    // The radio group's own set, with its file missing, the same.
    fs::remove(dir / "brcow.an");
    chooseDataSet(BrennanCowanItem);
    EXPECT_EQ(messages.errors.size(), 2u);
    EXPECT_EQ(mainWindow().dataSetChoice.itemIndex(), SasakiItem);
    EXPECT_EQ(menuChecks(), (std::vector<bool>{false, true, false, false, false}));
}

// In a comparison the labels of the value grids are longer than a symbol: their column
// grows to hold them, the grid widens within its panel so that every value stays in view,
// and a width the user gave the column stays.
TEST_F(DataSetMenuTest, AComparisonsLabelsFitTheirColumnAndAUsersWidthStays) {
    startShown();
    clickElement(Fe);
    ASSERT_TRUE(compareWith(CromerLibermanNumber));
    MainWindow& w = mainWindow();
    moveOnImage(520, 200);
    typeAndEnter(w.energyBox, "8000");
    for (toolkit::StringGrid* grid : {&w.readoutGrid, &w.queryGrid}) {
        ASSERT_EQ(grid->cell(0, 2), "Fe (Cromer-Liberman)");
        EXPECT_GE(grid->colWidth(0), grid->textWidth("Fe (Cromer-Liberman)") + 2);
        EXPECT_EQ(grid->colWidth(1), 50) << "the other columns keep their width";
    }
    expectWholeValueGrid(w.readoutGrid, w.readoutPanel, "readout");
    expectWholeValueGrid(w.queryGrid, w.queryPanel, "query");

    // The user widens the readout's first column by its header border; moves and queries keep it.
    auto* viewport = static_cast<QAbstractScrollArea*>(w.readoutGrid.widget())->viewport();
    const int border = w.readoutGrid.colWidth(0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(border, 5));
    QTest::mouseMove(viewport, QPoint(border + 10, 5));
    QTest::mouseMove(viewport, QPoint(border + 20, 5));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(border + 20, 5));
    ASSERT_EQ(w.readoutGrid.colWidth(0), border + 20);
    moveOnImage(400, 200);
    EXPECT_EQ(w.readoutGrid.colWidth(0), border + 20);

    // Back to one element, the query's column is a symbol's again.
    clickElement(Fe, Qt::RightButton);
    selectAndDraw({Ni});
    typeAndEnter(w.energyBox, "9000");
    EXPECT_EQ(w.queryGrid.colWidth(0), 30);
    EXPECT_EQ(w.readoutGrid.colWidth(0), border + 20);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(DataSetMenuTest, EveryValueOfAComparisonStaysInView) {
    startShown();
    expectComparisonsInView();
}

// Cromer-Liberman's dense table drawn over Brennan and Cowan's leaves the first curve in view:
// at least a third of the blue pixels it has when drawn alone.
TEST_F(DataSetMenuTest, ADenseSecondCurveLeavesTheFirstInView) {
    startShown();
    chooseDataSet(BrennanCowanItem);
    clickElement(Fe);
    ASSERT_TRUE(compareWith(CromerLibermanNumber));
    ASSERT_TRUE(messages.log.empty());
    MainWindow& w = mainWindow();
    const int together = countColour(w.diagramImage.picture(), palette::Slot1Curve);

    ProgramState alone = state();
    alone.selection.SelectionCount = 1;
    DiagramState diagram;
    toolkit::BitmapCanvas canvas(w.diagramImage.width(), w.diagramImage.height());
    drawMainDiagram(canvas, canvas.width(), canvas.height(), alone, diagram);
    const int drawnAlone = countColour(canvas.image(), palette::Slot1Curve);
    ASSERT_GT(drawnAlone, 1000);
    EXPECT_GE(3 * together, drawnAlone) << together << " of " << drawnAlone;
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

// Chantler's selenium through the menus: drawn under its name, compared with Sasaki's, and
// asked for energies inside the jump of its K edge, where every answer is one whole point.
TEST_F(DataSetMenuTest, ChantlerIsDrawnComparedAndQueriedWithoutMixingTheSidesOfAnEdge) {
    startShown();
    ASSERT_TRUE(chooseFromMenu(ChantlerNumber));
    selectAndDraw({Se});
    EXPECT_TRUE(messages.log.empty());
    EXPECT_EQ(diagramTitle(state()), "Element :Se (Chantler)");
    EXPECT_EQ(state().UnavailableCount, 0);

    struct Typed {
        const char* energy;
        const char* shownEnergy; // the tabulated point answering
        const char* f2;
    };
    // The jump lies between 12655.053 and 12660.546 eV; the nearer point answers, f' and f''
    // both from it.
    const Typed cases[] = {{"12656", "12655.05", "  0.883"},
                           {"12657.7", "12655.05", "  0.883"},
                           {"12657.9", "12660.55", "  3.424"},
                           {"12660", "12660.55", "  3.424"}};
    const CurveSlot& se = state().Curves.slot(1);
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.energy);
        typeAndEnter(mainWindow().energyBox, c.energy);
        EXPECT_EQ(mainWindow().queryGrid.cell(1, 1), c.shownEnergy);
        EXPECT_EQ(mainWindow().queryGrid.cell(4, 1), c.f2);
        const auto point = nearestReadoutPoint(se, std::stod(c.energy));
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(formatFixed(se.Energy[static_cast<std::size_t>(*point)], 0, 2), c.shownEnergy);
    }

    clickElement(Se, Qt::RightButton);
    clickElement(Se);
    chooseDataSet(1);
    ASSERT_TRUE(compareWith(ChantlerNumber));
    EXPECT_TRUE(messages.log.empty());
    EXPECT_EQ(state().Curves.slot(1).name(), "Se (Sasaki)");
    EXPECT_EQ(state().Curves.slot(2).name(), "Se (Chantler)");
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
