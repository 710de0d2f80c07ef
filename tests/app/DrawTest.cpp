/*
 * Drives the main window through the fixture's clicks and checks what the draw button leaves
 * behind: which panels show, what the edge grid holds, which colours reach the diagram's pixels
 * and which messages were captured. Successful draws must show the query panel and help bar
 * without a message. The failing draws leave a visible but wholly white diagram, keep both panels
 * hidden and report through either warnings or errors. Tests that alter the data directory do so
 * before startShown(), so the window never runs on the former files.
 */
#include "tests/app/AppFixture.h"

#include "plot/MainDiagram.h"
#include "plot/Palette.h"

namespace vortela::test {
namespace {

using DrawTest = AppTest;

TEST_F(DrawTest, DrawWithNothingSelectedDoesNothing) {
    startShown();
    click(mainWindow().drawButton);
    EXPECT_FALSE(mainWindow().diagramImage.visible());
    EXPECT_FALSE(mainWindow().queryPanel.visible());
    EXPECT_FALSE(mainWindow().helpBar.visible());
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(DrawTest, TwoElementsShowTheDiagramThePanelsAndTheEdges) {
    startShown();
    selectAndDraw({Fe, Cu});
    MainWindow& f = mainWindow();
    EXPECT_TRUE(messages.log.empty());
    EXPECT_TRUE(f.diagramImage.visible());
    EXPECT_TRUE(f.queryPanel.visible());
    EXPECT_TRUE(f.helpBar.visible());
    EXPECT_TRUE(f.displayDifferencesButton.visible());
    EXPECT_EQ(f.helpBar.caption(), ZoomHelpText);
    EXPECT_EQ(f.helpBar.left(), 0);
    EXPECT_EQ(f.helpBar.width(), f.window.clientWidth());
    const QImage panel = f.helpBar.widget()->grab().toImage();
    // A single pixel stands for the bar's background, so it is taken near the right end, away from
    // the caption's letters.
    EXPECT_EQ(pixelColour(panel, panel.width() - 20, panel.height() / 2), palette::HelpLineYellow);

    // gridRow takes a row, while cell takes the column first: cell(1, 2) below is Cu's K edge.
    // Energies are padded to eight characters, so the leading spaces count in the comparison.
    EXPECT_EQ(gridRow(f.edgeGrid, 0),
              (std::vector<std::string>{"Elem.", "K", "L1", "L2", "L3", "M1", "M2"}));
    EXPECT_EQ(gridRow(f.edgeGrid, 1),
              (std::vector<std::string>{"Fe", "  7112.0", "   844.6", "   719.9", "   706.8",
                                        "    91.3", "    52.7"}));
    EXPECT_EQ(f.edgeGrid.cell(0, 2), "Cu");
    EXPECT_EQ(f.edgeGrid.cell(1, 2), "  8979.0");
    EXPECT_EQ(f.edgeGrid.colWidth(0), 30);
    const QImage edges = f.edgeGrid.render();
    const toolkit::Rect row1 = f.edgeGrid.cellRect(3, 1);
    const toolkit::Rect row2 = f.edgeGrid.cellRect(3, 2);
    // One pixel in from the corner hits the cell's fill rather than its border or digits.
    EXPECT_EQ(pixelColour(edges, row1.left + 1, row1.top + 1), palette::SlotColour1);
    EXPECT_EQ(pixelColour(edges, row2.left + 1, row2.top + 1), palette::SlotColour2);

    // The title, centred above the curves in black.
    const QImage diagram = f.diagramImage.picture();
    // The title is sought in a strip 240 pixels wide about the middle: an image 600 wide is
    // searched from 180 to 420.
    const int titleX = f.diagramImage.width() / 2 - 120;
    EXPECT_GT(
        countColour(diagram, palette::Black, titleX, MainTitleY, titleX + 240, MainTitleY + 16),
        30);
    EXPECT_GT(countColour(diagram, palette::Slot1Curve), 100);
    EXPECT_GT(countColour(diagram, palette::Slot2Curve), 100);
}

TEST_F(DrawTest, OneElementAfterTwoHidesTheDifferencesButtonAndPaintsRowTwoEmpty) {
    startShown();
    selectAndDraw({Fe, Cu});
    // Deselecting alone is not enough for the checks below; the second draw rebuilds the grid and
    // the diagram.
    clickElement(Cu, Qt::RightButton);
    click(mainWindow().drawButton);
    MainWindow& f = mainWindow();
    EXPECT_FALSE(f.displayDifferencesButton.visible());
    EXPECT_TRUE(f.helpBar.visible());
    EXPECT_EQ(f.edgeGrid.cell(0, 1), "Fe");
    // Row 2 holds nothing, and is painted in the grid's own colours without text.
    EXPECT_EQ(gridRow(f.edgeGrid, 2), std::vector<std::string>(7));
    const QImage edges = f.edgeGrid.render();
    const toolkit::Rect row2 = f.edgeGrid.cellRect(1, 2);
    EXPECT_NE(pixelColour(edges, row2.left + 1, row2.top + 1), palette::SlotColour2);
    // Black text would pull some channel close to 0, so a darkest value above 100 shows that no
    // text was painted.
    EXPECT_GT(darkestChannel(edges, row2), 100);
    EXPECT_EQ(countColour(f.diagramImage.picture(), palette::Slot2Curve), 0);
}

TEST_F(DrawTest, AnElementMissingFromTheFactorFileIsNamedInAWarning) {
    std::string bytes;
    // Fe is the sole record, so the lookup of Ni fails although Fe's succeeds; the draw is then
    // dropped as a whole, Fe's curve included.
    appendRecord(bytes, "FE", {{5000, -1, 3}, {9000, -2, 2}});
    writeFile(dir / "sasaki.an", bytes);
    startShown();
    selectAndDraw({Fe, Ni});
    EXPECT_EQ(messages.warnings, std::vector<std::string>{"erreur:NI not found (Sasaki)!"});
    EXPECT_TRUE(mainWindow().diagramImage.visible());
    EXPECT_FALSE(mainWindow().queryPanel.visible());
    EXPECT_FALSE(mainWindow().helpBar.visible());
    EXPECT_TRUE(allWhite(mainWindow().diagramImage.picture()));
}

TEST_F(DrawTest, AFileErrorGoesToTheErrorReportAndNothingIsDrawn) {
    // The file must go first, since a directory cannot be created under a name already taken by a
    // file. Opening the directory then fails with an error other than a missing file's.
    fs::remove(dir / "wedges.txt");
    fs::create_directory(dir / "wedges.txt");
    startShown();
    selectAndDraw({Fe});
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "wedges.txt: Is a directory");
    EXPECT_TRUE(messages.warnings.empty());
    EXPECT_FALSE(mainWindow().queryPanel.visible());
    EXPECT_FALSE(mainWindow().helpBar.visible());
    EXPECT_TRUE(allWhite(mainWindow().diagramImage.picture()));
}

} // namespace
} // namespace vortela::test
