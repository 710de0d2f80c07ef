/*
 * Drives the diagram with mouse events and checks the zoom and the readout grid that follow. The
 * zoom tests draw iron and compare the plotted range, and often the picture itself, with the state
 * before the drag; a right click brings back the full range between steps. The readout tests write
 * a tiny data file of their own before the start, with energies chosen so that a pixel column
 * stands for a round number of eV and the expected cells can be worked out by hand.
 */
#include "tests/app/AppFixture.h"

#include "plot/Palette.h"

namespace vortela::test {
namespace {

// Real mouse events on the diagram, through the main window's native window.
class ZoomTest : public AppTest {
protected:
    void SetUp() override {
        startShown();
        selectAndDraw({Fe});
        ASSERT_TRUE(messages.log.empty());
        full = state().Plot;
        ASSERT_EQ(full, state().FullRange);
    }

    // The range of the unzoomed diagram, taken once after drawing; the tests compare against it to
    // tell a zoomed plot from a restored one.
    PlotRange full;
};

TEST_F(ZoomTest, ADragZoomsOnlyWhenItPassesThreePixelsBothWays) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint from;
        QPoint to;
        bool zooms;
    };
    // Both distances must exceed 3 pixels: 4 by 4 zooms, while 4 by 3 and 3 by 4 each fail on one
    // side. The middle button zooms like the left one; the right button does not, however long the
    // drag.
    const Case cases[] = {
        {"4 by 4", Qt::LeftButton, {300, 100}, {304, 104}, true},
        {"3 by 3", Qt::LeftButton, {300, 100}, {303, 103}, false},
        {"4 by 3", Qt::LeftButton, {300, 100}, {304, 103}, false},
        {"3 by 4, up and left", Qt::LeftButton, {300, 100}, {297, 96}, false},
        {"middle button", Qt::MiddleButton, {300, 100}, {500, 300}, true},
        {"right button", Qt::RightButton, {300, 100}, {500, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because a zoom redraws the diagram with a new mapping, and the drag's pixels
        // have to be read with the one that was in force during the drag.
        const SurfaceMapping before = program->diagram.Mapping;
        dragOnImage(c.button, c.from, c.to);
        if (c.zooms) {
            // The zooming cases all run down and to the right, so the start is the top left
            // corner. Rows grow downwards while values grow upwards, which is why the lower limits
            // of both factors come from the bottom right.
            const WorldReading topLeft = before.pixelToWorld(c.from.x(), c.from.y());
            const WorldReading bottomRight = before.pixelToWorld(c.to.x(), c.to.y());
            EXPECT_EQ(state().Plot, (PlotRange{topLeft.Energy, bottomRight.Energy, bottomRight.F1,
                                               topLeft.F1, bottomRight.F2, topLeft.F2}));
            EXPECT_EQ(state().FullRange, full);
        } else {
            EXPECT_EQ(state().Plot, full);
        }
        // Whether or not it zoomed, a finished drag must not leave the program in dragging state.
        EXPECT_FALSE(program->diagram.Zoom.Dragging);
        // Back to the full window for the next case.
        QTest::mouseClick(windowHandle(), Qt::RightButton, {}, onImage(10, 10));
        ASSERT_EQ(state().Plot, full);
    }
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(ZoomTest, ADragEitherWayGivesTheSameWindow) {
    dragOnImage(Qt::LeftButton, {300, 100}, {500, 300});
    const PlotRange forward = state().Plot;
    const QImage forwardImage = mainWindow().diagramImage.picture();
    QTest::mouseClick(windowHandle(), Qt::RightButton, {}, onImage(10, 10));
    dragOnImage(Qt::LeftButton, {500, 300}, {300, 100});
    EXPECT_EQ(state().Plot, forward);
    // Without this, two drags that both failed to zoom would also compare equal.
    EXPECT_NE(forward, full);
    EXPECT_EQ(mainWindow().diagramImage.picture(), forwardImage);
}

TEST_F(ZoomTest, OneRightClickUndoesNestedZooms) {
    const QImage fullImage = mainWindow().diagramImage.picture();
    dragOnImage(Qt::LeftButton, {200, 50}, {800, 350});
    const PlotRange first = state().Plot;
    // This drag is read on the already zoomed diagram, so its limits must fall inside the first
    // zoom's.
    dragOnImage(Qt::LeftButton, {100, 100}, {400, 300});
    ASSERT_NE(state().Plot, first);
    EXPECT_GT(state().Plot.EnergyMin, first.EnergyMin);
    EXPECT_LT(state().Plot.EnergyMax, first.EnergyMax);

    // The click goes straight to the full range, not back to the first zoom.
    QTest::mouseClick(windowHandle(), Qt::RightButton, {}, onImage(600, 200));
    EXPECT_EQ(state().Plot, full);
    EXPECT_EQ(mainWindow().diagramImage.picture(), fullImage);
}

TEST_F(ZoomTest, AShortDragLeavesItsRectangleUntilTheNextMove) {
    dragOnImage(Qt::LeftButton, {300, 100}, {303, 103});
    const QImage withRectangle = mainWindow().diagramImage.picture();
    // Column 300 is the rectangle's left side, and row 102 lies between its corners at 100 and
    // 103.
    EXPECT_EQ(pixelColour(withRectangle, 300, 102), palette::DragGrey);
    moveOnImage(600, 200);
    EXPECT_NE(pixelColour(mainWindow().diagramImage.picture(), 300, 102), palette::DragGrey);
}

// Two elements whose tables span 5000 to 14870 eV: on the image 1008 pixels wide the energy
// axis runs from column 20 to 1007 at 10 eV a pixel, so column 520 is 10000 eV.
class ReadoutTest : public AppTest {
protected:
    // The file has to be written before the start for the program to read it. Each point is an
    // energy followed by f' and f", in the order the readout shows them.
    void SetUp() override {
        std::string bytes;
        appendRecord(bytes, "FE",
                     {{5000, -1.25f, 3.5f},
                      {9995, -2.5f, 2.75f},
                      {10020, -3.5f, 2.5f},
                      {14870, -1.5f, 1.0f}});
        appendRecord(bytes, "CU",
                     {{5000, -0.5f, 1.5f}, {10000, -4.0f, 0.5f}, {14870, -0.25f, 0.25f}});
        writeFile(dir / "sasaki.an", bytes);
        startShown();
        selectAndDraw({Fe, Cu});
        ASSERT_TRUE(messages.log.empty());
    }
};

TEST_F(ReadoutTest, ShowsTheMouseEnergyAndEachElementsNearestPoint) {
    // Column 520 is 5000 + (520 - 20) * 10 = 10000 eV. Iron has points 5 eV below and 20 eV above,
    // so the one at 9995 gives its factors, while the energy cell keeps the mouse's 10000.0. The
    // wavelength is 12398 / 10000 = 1.2398.
    moveOnImage(520, 200);
    MainWindow& f = mainWindow();
    EXPECT_EQ(gridRow(f.readoutGrid, 0),
              (std::vector<std::string>{"Elem.", "E (Ev)", "Lambda (A)", "f'", "f\""}));
    // Iron's nearest point lies below the mouse energy, copper's on it.
    EXPECT_EQ(gridRow(f.readoutGrid, 1),
              (std::vector<std::string>{"Fe", "10000.0", "  1.2398", " -2.500", "  2.750"}));
    EXPECT_EQ(gridRow(f.readoutGrid, 2),
              (std::vector<std::string>{"Cu", "10000.0", "  1.2398", " -4.000", "  0.500"}));
    EXPECT_EQ(f.readoutGrid.colWidth(0), 30);

    // The dotted line at the mouse column, over the clean diagram.
    const QImage image = f.diagramImage.picture();
    // The area is one column wide. A dotted line blackens only part of it, hence a lower bound and
    // not an exact count.
    EXPECT_GT(countColour(image, palette::Black, 520, 0, 521, image.height()), 100);

    // A vertical move changes nothing in the grid.
    moveOnImage(520, 50);
    EXPECT_EQ(f.readoutGrid.cell(3, 1), " -2.500");
}

TEST_F(ReadoutTest, AfterDeleteSelectionTheImageStaysBlank) {
    click(mainWindow().deleteSelectionButton);
    ASSERT_TRUE(allWhite(mainWindow().diagramImage.picture()));
    moveOnImage(520, 200);
    // At 200 by 200 pixels this drag is long enough to zoom if there were a diagram.
    dragOnImage(Qt::LeftButton, {300, 100}, {500, 300});
    EXPECT_TRUE(allWhite(mainWindow().diagramImage.picture()));
    EXPECT_EQ(gridRow(mainWindow().readoutGrid, 1), std::vector<std::string>(5));
    EXPECT_TRUE(messages.log.empty());
}

} // namespace
} // namespace vortela::test
