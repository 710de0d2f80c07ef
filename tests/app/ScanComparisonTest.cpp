#include "tests/app/AppFixture.h"
#include "tests/app/DiagramRecording.h"

#include "app/ScanComparison.h"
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
         "nonxafs_2d.xdi: the file does not name its edge (Element.edge), and its energies, "
         "8779.0 to 9179.7 eV, reach across no edge of Fe"},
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

// A file that does not name its edge is a scan of the one edge of the element it reaches across.
TEST_F(ScanComparisonTest, AFileNamingNoEdgeTakesTheEdgeItsEnergiesCross) {
    std::ifstream original(XdiData / "cu_metal_rt.xdi");
    std::string text{std::istreambuf_iterator<char>(original), {}};
    text.erase(text.find("# Element.edge: K\n"), 18);
    const fs::path noEdge = dir / "cu_no_edge.xdi";
    std::ofstream(noEdge) << text;

    startShown();
    clickElement(Cu);
    messages.log.clear();
    compareWithScan(noEdge);
    // The reader's own warning about the missing field, and the scan drawn all the same.
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log.front().find("cu_no_edge.xdi: no Element.edge field"), std::string::npos)
        << messages.log.front();
    EXPECT_GT(state().ComparedScan.PointCount, 0);
    EXPECT_EQ(state().ComparedScan.name(), "Cu (scan: cu_no_edge.xdi)");
}

TEST_F(ScanComparisonTest, ColumnsThatLeaveTheSignalOpenAreChosenInADialog) {
    // The copper scan with its ready μ column renamed a fluorescence column: measured both ways.
    std::ifstream original(XdiData / "cu_metal_rt.xdi");
    std::string text{std::istreambuf_iterator<char>(original), {}};
    text.replace(text.find("Column.4: mutrans"), 17, "Column.4: ifluor");
    const fs::path bothWays = dir / "cu_both.xdi";
    std::ofstream(bothWays) << text;

    startShown();
    clickElement(Cu);
    MainWindow& w = mainWindow();

    // Cancel leaves the window as it was.
    answerScanColumns(w.scanColumnsDialog, [](ScanColumnsDialog& dialog) {
        EXPECT_EQ(dialog.window.caption(), "Scan columns");
        EXPECT_EQ(dialog.i0List.items(),
                  (std::vector<std::string>{"2 i0", "3 itrans", "4 ifluor"}));
        EXPECT_EQ(dialog.i0List.selectedItems(), (std::vector<int>{0}));
        // Fluorescence sums several columns; a ready μ needs no i0.
        const auto chooseKind = [&](int item) {
            dialog.signalKindChoice.widget()->findChildren<QRadioButton*>().at(item)->click();
        };
        chooseKind(1);
        dialog.signalList.setSelectedItems({1, 2});
        EXPECT_EQ(dialog.signalList.selectedItems(), (std::vector<int>{1, 2}));
        chooseKind(2);
        EXPECT_EQ(dialog.signalList.selectedItems(), (std::vector<int>{1}));
        EXPECT_FALSE(dialog.i0List.visible());
        press(dialog.cancelButton);
    });
    ASSERT_TRUE(compareWithScan(bothWays));
    EXPECT_TRUE(scanColumnsShown);
    EXPECT_TRUE(messages.log.empty());
    EXPECT_EQ(state().ComparedScan.PointCount, 0);
    EXPECT_EQ(state().Curves.slot(2).PointCount, 0);

    // A real file with no column names (no Column.N fields, its label line taken away): the
    // dialog asks, and what the chosen columns cannot give is named, nothing changed.
    std::ifstream unnamedOriginal(fs::path(VORTELA_XDI_DIR) / "baddata" / "bad_07.xdi");
    std::string unnamedText{std::istreambuf_iterator<char>(unnamedOriginal), {}};
    unnamedText.erase(unnamedText.find("# energy i0 itrans mutrans\n"), 27);
    const fs::path unnamed = dir / "bad_07.xdi";
    std::ofstream(unnamed) << unnamedText;
    answerScanColumns(w.scanColumnsDialog, [](ScanColumnsDialog& dialog) {
        EXPECT_EQ(dialog.i0List.items().front(), "2 col2");
        dialog.i0List.setSelectedItems({0});
        dialog.signalList.setSelectedItems({1});
        press(dialog.okButton);
    });
    ASSERT_TRUE(compareWithScan(unnamed));
    EXPECT_TRUE(scanColumnsShown);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log.front(),
              "warning: bad_07.xdi: the scan has 12 distinct energies; at least 20 are needed");
    EXPECT_EQ(state().ComparedScan.PointCount, 0);
    messages.log.clear();

    // OK with no signal chosen says what is missing and waits; then transmission is read.
    answerScanColumns(w.scanColumnsDialog, [](ScanColumnsDialog& dialog) {
        press(dialog.okButton);
        EXPECT_EQ(dialog.problemLabel.text(), "Choose one transmission column.");
        ASSERT_TRUE(dialog.window.widget()->isVisible());
        dialog.signalList.setSelectedItems({1});
        press(dialog.okButton);
    });
    ASSERT_TRUE(compareWithScan(bothWays));
    EXPECT_TRUE(scanColumnsShown);
    EXPECT_TRUE(messages.log.empty()) << messages.log.front();
    EXPECT_FALSE(w.scanColumnsDialog.window.widget()->isVisible());

    const CurveSlot expected = scanCurve(readScanOfElement(
        (XdiData / "cu_metal_rt.xdi").string(), {Cu, DataSet::Sasaki, "", {}}, dir.string()));
    const CurveSlot& scan = state().Curves.slot(2);
    EXPECT_EQ(scan.name(), "Cu (scan: cu_both.xdi)");
    EXPECT_EQ(scan.PointCount, expected.PointCount);
    // The transmission the names alone would give, point for point.
    EXPECT_EQ(scan.F2, expected.F2);
    EXPECT_EQ(scan.F1, expected.F1);
}

} // namespace
} // namespace vortela::test
