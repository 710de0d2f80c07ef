// The main window resized by the user: the diagram and the help bar take the new room, the
// mouse and the zoom follow the new mapping, and the next start opens at the same size.
#include "tests/app/AppFixture.h"

#include "app/MainWindowLayout.h"
#include "plot/Palette.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace vortela::test {
namespace {

class WindowSizeTest : public AppTest {
protected:
    void resizeClient(int width, int height) {
        auto* window = static_cast<QMainWindow*>(topLevel());
        window->resize(width, height + window->menuBar()->height());
        QApplication::processEvents();
    }
};

TEST_F(WindowSizeTest, TheFirstStartHasTodaysSizeAndNoSmallerIsAllowed) {
    startShown();
    EXPECT_EQ(mainWindow().window.clientWidth(), layout::ClientWidth);
    EXPECT_EQ(mainWindow().window.clientHeight(), layout::ClientHeight);
    const toolkit::ImageControl& image = mainWindow().diagramImage;
    EXPECT_EQ((QRect(image.left(), image.top(), image.width(), image.height())),
              (QRect(0, 218, 1008, 423)));
    resizeClient(600, 400);
    EXPECT_EQ(mainWindow().window.clientWidth(), layout::ClientWidth);
    EXPECT_EQ(mainWindow().window.clientHeight(), layout::ClientHeight);
}

TEST_F(WindowSizeTest, ALargerWindowDrawsALargerDiagramThatTheMouseAndTheZoomFollow) {
    startShown();
    selectAndDraw({Fe});
    resizeClient(1600, 1000);
    MainWindow& w = mainWindow();
    ASSERT_EQ(w.window.clientWidth(), 1600);
    ASSERT_EQ(w.window.clientHeight(), 1000);
    EXPECT_EQ(w.diagramImage.width(), 1598);
    EXPECT_EQ(w.diagramImage.height(), 1000 - 218 - 29);
    EXPECT_EQ(w.helpBar.top(), 970);
    EXPECT_EQ(w.helpBar.width(), 1600);
    EXPECT_EQ(w.selectionPanel.width(), layout::SelectionPanel.width) << "the panels stay";
    EXPECT_EQ(w.queryPanel.left(), layout::QueryPanel.left);

    // Drawn again at the new size: the frame's right and bottom lines are the image's last.
    const QImage picture = w.diagramImage.picture();
    ASSERT_EQ(picture.size(), QSize(1598, 753));
    EXPECT_EQ(pixelColour(picture, 1597, 300), palette::Black);
    EXPECT_EQ(pixelColour(picture, 800, 752), palette::Black);
    EXPECT_EQ(program->diagram.Mapping.XRight, 1597);

    // The new mapping's pixel of a typed energy reads back a point within two pixels of it
    // (the old mapping would read some 10000 eV higher there).
    typeAndEnter(w.energyBox, "10000");
    ASSERT_FALSE(w.queryGrid.cell(1, 1).empty());
    const SurfaceMapping& mapping = program->diagram.Mapping;
    moveOnImage(mapping.worldToPixelF1(10000, 0).x, 300);
    EXPECT_NEAR(std::stod(w.readoutGrid.cell(1, 1)), 10000, 2 / mapping.XScale);

    // A zoom drag across the new width.
    const Real fullMin = state().Plot.EnergyMin;
    const Real fullMax = state().Plot.EnergyMax;
    dragOnImage(Qt::LeftButton, {1000, 100}, {1500, 600});
    EXPECT_GT(state().Plot.EnergyMin, fullMin);
    EXPECT_LT(state().Plot.EnergyMax, fullMax);
    EXPECT_GT(state().Plot.EnergyMin, 0.6 * fullMax) << "the drag's columns on the new mapping";
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(WindowSizeTest, TheNextStartHasTheSizePlaceAndDataSetOfTheLast) {
    startShown();
    resizeClient(1300, 800);
    topLevel()->move(40, 30);
    QApplication::processEvents();
    const QRect placed = topLevel()->geometry();
    ASSERT_TRUE(mainWindow().window.menu().triggerPath({"&Data set", "&Henke"}));
    mainWindow().onClosed(); // as closing the window does

    program.reset();
    startShown();
    EXPECT_EQ(topLevel()->geometry(), placed);
    EXPECT_EQ(mainWindow().window.clientWidth(), 1300);
    EXPECT_EQ(mainWindow().diagramImage.width(), 1298);
    EXPECT_EQ(state().DataSetItem, 2);
    EXPECT_TRUE(mainWindow().dataSetEntries()[2]->checked());
    EXPECT_EQ(mainWindow().dataSetChoice.itemIndex(), -1);
    EXPECT_TRUE(messages.log.empty());
}

} // namespace
} // namespace vortela::test
