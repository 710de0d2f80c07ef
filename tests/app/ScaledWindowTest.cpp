// The main window at a scale factor of 2 on a screen of 1280 × 1024 device pixels (640 × 512
// logical ones): it fits the screen by a smaller diagram, its panels keep their sizes, the
// diagram is drawn at the screen's resolution, and the value grids keep every value in view.
#include "tests/app/AppFixture.h"

#include "app/MainWindowLayout.h"
#include "plot/Palette.h"

#include <QApplication>
#include <QScreen>

namespace vortela::test {
namespace {

class ScaledWindowTest : public AppTest {};

TEST_F(ScaledWindowTest, TheWindowFitsTheScreenByASmallerDiagram) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    startShown();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = topLevel()->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.width() << " × " << frame.height();
    MainWindow& w = mainWindow();
    EXPECT_EQ(w.selectionPanel.width(), layout::SelectionPanel.width);
    EXPECT_EQ(w.selectionPanel.height(), layout::SelectionPanel.height);
    EXPECT_EQ(w.queryPanel.width(), layout::QueryPanel.width);
    EXPECT_EQ(w.diagramImage.top(), layout::DiagramImage.top);
    EXPECT_LT(w.diagramImage.height(), layout::DiagramImage.height);
    EXPECT_EQ(w.diagramImage.top() + w.diagramImage.height() + layout::HelpBar.height - 1,
              w.window.clientHeight())
        << "the diagram and the help bar take the rest";
}

TEST_F(ScaledWindowTest, TheDiagramHasTheScreensPixelsAndItsLinesTheirThickness) {
    startShown();
    selectAndDraw({Fe});
    ASSERT_TRUE(messages.log.empty());
    MainWindow& w = mainWindow();
    const QImage picture = w.diagramImage.picture();
    EXPECT_EQ(picture.width(), 2 * w.diagramImage.width());
    EXPECT_EQ(picture.height(), 2 * w.diagramImage.height());

    // The frame's left line: two device columns of black, then white.
    const int row = picture.height() / 2 + 1;
    EXPECT_EQ(pixelColour(picture, 0, row), palette::Black);
    EXPECT_EQ(pixelColour(picture, 1, row), palette::Black);
    EXPECT_EQ(pixelColour(picture, 2, row), palette::White);

    // The energy axis, a line one logical pixel high, is two device rows thick wherever no
    // tick or curve crosses it; on the left, where Fe's curves stand well off the axis.
    const SurfaceMapping& mapping = program->diagram.Mapping;
    const int zeroRow = 2 * mapping.worldToPixelF1(mapping.EnergyMin, 0).y;
    int twoRowsThick = 0;
    int columns = 0;
    for (int x = 2 * 25; x < picture.width() / 3; ++x) {
        if (pixelColour(picture, x, zeroRow - 2) != palette::White ||
            pixelColour(picture, x, zeroRow + 3) != palette::White) {
            continue;
        }
        ++columns;
        twoRowsThick += pixelColour(picture, x, zeroRow - 1) == palette::White &&
                                pixelColour(picture, x, zeroRow) == palette::Black &&
                                pixelColour(picture, x, zeroRow + 1) == palette::Black &&
                                pixelColour(picture, x, zeroRow + 2) == palette::White
                            ? 1
                            : 0;
    }
    ASSERT_GT(columns, 100);
    EXPECT_GE(10 * twoRowsThick, 9 * columns) << "the few others are crossed by a curve";

    // The mouse still speaks in logical pixels: the readout answers, its line at twice the
    // column.
    moveOnImage(300, 100);
    EXPECT_EQ(w.readoutGrid.cell(0, 1), "Fe");
    const QImage withLine = w.diagramImage.picture();
    EXPECT_GT(countColour(withLine, palette::Black, 600, 0, 602, withLine.height()),
              countColour(picture, palette::Black, 600, 0, 602, picture.height()) + 20);
}

TEST_F(ScaledWindowTest, EveryValueOfAComparisonStaysInView) {
    startShown();
    expectComparisonsInView();
}

} // namespace
} // namespace vortela::test
