#include "tests/app/AppFixture.h"
#include "tests/app/DiagramRecording.h"

#include "output/DifferenceGrid.h"
#include "plot/Palette.h"

namespace vortela::test {
namespace {

using toolkit::RecordingCanvas;

const fs::path XdiData = fs::path(VORTELA_XDI_DIR) / "data";

using ScanComparisonTest = AppTest;

TEST_F(ScanComparisonTest, ACopperScanIsDrawnBesideTheTableAndEndsWithTheSelection) {
    startShown();
    clickElement(Cu);
    ASSERT_TRUE(compareWithScan(XdiData / "cu_metal_rt.xdi"));
    EXPECT_EQ(scanDialogRequest.title, "Open a scan");
    EXPECT_EQ(scanDialogRequest.filters.front().second, "*.xdi");
    EXPECT_TRUE(messages.log.empty()) << messages.log.front();

    MainWindow& w = mainWindow();
    const CurveSlot& scan = state().Curves.slot(2);
    EXPECT_EQ(state().Curves.slot(1).name(), "Cu (Sasaki)");
    EXPECT_EQ(scan.name(), "Cu (scan: cu_metal_rt.xdi)");
    EXPECT_GT(scan.PointCount, 300);
    EXPECT_NEAR(scan.Energy[0], 8779, 1e-9);
    EXPECT_GT(scan.F2Max, 3);
    EXPECT_LT(scan.F1Min, -6);

    // The diagram draws both curves under a title naming both.
    const RecordingCanvas diagram = recordMainDiagram(*program);
    EXPECT_GT(linesDrawnIn(diagram, palette::Slot1Curve), 100);
    EXPECT_GT(linesDrawnIn(diagram, palette::Slot2Curve), 10);
    EXPECT_EQ(diagram.texts().at(0),
              "Elements :Cu (Sasaki) (Blue) + Cu (scan: cu_metal_rt.xdi) (red)");

    // The readout and the Differences name the scan.
    moveOnImage(520, 200);
    EXPECT_EQ(w.readoutGrid.cell(0, 2), "Cu (scan: cu_metal_rt.xdi)");
    const DifferenceGrid grid = computeDifferenceGrid(state());
    EXPECT_LT(grid.DeltaMin, grid.DeltaMax);

    // A selection change ends the comparison and drops the scan.
    clickElement(Cu, Qt::RightButton);
    EXPECT_EQ(state().ComparedDataSet, -1);
    EXPECT_EQ(state().ComparedScan.PointCount, 0);
    EXPECT_EQ(state().selection.SelectionCount, 1);
}

TEST_F(ScanComparisonTest, AScanThatCannotBeUsedIsNamedAndChangesNothing) {
    startShown();
    clickElement(Fe);
    struct Case {
        const char* name;
        fs::path file;
        std::string warning;
    };
    const Case cases[] = {
        {"another element", XdiData / "cu_metal_rt.xdi",
         "cu_metal_rt.xdi: the scan is of Cu, not Fe"},
        {"not a scan of an edge", XdiData / "nonxafs_2d.xdi",
         "nonxafs_2d.xdi: the file does not name its edge (Element.edge); give the edge"},
        {"no such file", XdiData / "missing.xdi", "missing.xdi: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        compareWithScan(c.file);
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_NE(messages.log.front().find(c.warning), std::string::npos) << messages.log.front();
        EXPECT_EQ(state().selection.SelectionCount, 1);
        EXPECT_EQ(state().ComparedScan.PointCount, 0);
    }
}

} // namespace
} // namespace vortela::test
