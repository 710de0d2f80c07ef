#include "tests/app/AppFixture.h"
#include "tests/app/DiagramRecording.h"

#include "app/ScanComparison.h"
#include "output/DifferenceGrid.h"
#include "plot/Palette.h"

#include <QApplication>
#include <QDir>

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
        // Each column with its first values, which tell i0 from itrans.
        EXPECT_EQ(dialog.i0List.items(),
                  (std::vector<std::string>{"2 i0:  149014, 144865, 132979",
                                            "3 itrans:  550643, 531876, 489591",
                                            "4 ifluor:  -1.307, -1.3006, -1.3034"}));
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
        EXPECT_EQ(dialog.i0List.items().front().rfind("2 col2:  ", 0), 0u);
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
        (XdiData / "cu_metal_rt.xdi").string(), {Cu, DataSet::Sasaki, "", {}, {}}, dir.string()));
    const CurveSlot& scan = state().Curves.slot(2);
    EXPECT_EQ(scan.name(), "Cu (scan: cu_both.xdi)");
    EXPECT_EQ(scan.PointCount, expected.PointCount);
    // The transmission the names alone would give, point for point.
    EXPECT_EQ(scan.F2, expected.F2);
    EXPECT_EQ(scan.F1, expected.F1);
}

// The copper scan with no column named: the dialog shows each column's first values, Tab goes
// from the lists to the signal's kind before the buttons, Enter takes the choice, and the
// reader's word that the columns have no names is not repeated once the user has named them.
TEST_F(ScanComparisonTest, TheColumnsDialogAnswersTheKeyboardAndWarnsNoMoreOfNames) {
    std::ifstream original(XdiData / "cu_metal_rt.xdi");
    std::string text{std::istreambuf_iterator<char>(original), {}};
    for (const char* field :
         {"# Column.2: i0\n", "# Column.3: itrans\n", "# Column.4: mutrans\n"}) {
        text.erase(text.find(field), std::string(field).size());
    }
    const fs::path unnamed = dir / "cu_unnamed.xdi";
    std::ofstream(unnamed) << text;

    startShown();
    clickElement(Cu);
    MainWindow& w = mainWindow();
    std::vector<std::string> visited;
    answerScanColumns(w.scanColumnsDialog, [&visited](ScanColumnsDialog& dialog) {
        EXPECT_EQ(dialog.i0List.items().at(1), "3 col3:  550643, 531876, 489591");
        const std::vector<std::pair<std::string, const toolkit::Control*>> controls = {
            {"i0", &dialog.i0List},           {"kind", &dialog.signalKindChoice},
            {"signal", &dialog.signalList},   {"OK", &dialog.okButton},
            {"Cancel", &dialog.cancelButton},
        };
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.window.widget()));
        dialog.i0List.widget()->setFocus();
        for (int step = 0; step < 5; ++step) {
            const QWidget* focus = QApplication::focusWidget();
            for (const auto& [name, control] : controls) {
                if (focus == control->widget() || control->widget()->isAncestorOf(focus)) {
                    visited.push_back(name);
                }
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        dialog.i0List.setSelectedItems({0});
        dialog.signalList.setSelectedItems({1});
        QTest::keyClick(dialog.signalList.widget(), Qt::Key_Return);
        if (dialog.window.widget()->isVisible()) {
            ADD_FAILURE() << "Enter left the dialog open";
            press(dialog.cancelButton);
        }
    });
    ASSERT_TRUE(compareWithScan(unnamed));
    EXPECT_TRUE(scanColumnsShown);
    EXPECT_EQ(visited, (std::vector<std::string>{"i0", "kind", "signal", "OK", "Cancel"}));
    EXPECT_FALSE(w.scanColumnsDialog.window.widget()->isVisible());
    EXPECT_EQ(state().Curves.slot(2).name(), "Cu (scan: cu_unnamed.xdi)");
    for (const std::string& warning : messages.warnings) {
        EXPECT_EQ(warning.find("colN"), std::string::npos) << warning;
    }
}

// The open dialog lists each file type's patterns once, and opens in the home folder, then
// in the folder of the file last chosen.
TEST_F(ScanComparisonTest, TheOpenDialogNamesEachTypeOnceAndOpensWhereTheLastFileWas) {
    fs::create_directory(dir / "scans");
    fs::copy_file(XdiData / "cu_metal_rt.xdi", dir / "scans" / "cu.xdi");
    startShown();
    clickElement(Cu);
    std::vector<std::string> folders;
    toolkit::OpenFileRequest asked;
    {
        const toolkit::OpenFileDialogOverride dialog(
            [&](const toolkit::OpenFileRequest& request) -> std::optional<std::string> {
                asked = request;
                folders.push_back(toolkit::fileDialogFolder());
                return (dir / "scans" / "cu.xdi").string();
            });
        for (int time = 0; time < 2; ++time) {
            ASSERT_TRUE(mainWindow().window.menu().triggerPath(
                {"&Data set", "Compare &with", "Scan &file..."}));
            clickElement(Cu, Qt::RightButton); // the scan goes, copper stays
        }
    }
    EXPECT_EQ(folders,
              (std::vector<std::string>{QDir::homePath().toStdString(), (dir / "scans").string()}));
    std::vector<std::string> shown;
    for (const toolkit::FileFilter& filter : asked.filters) {
        shown.push_back(toolkit::fileFilterText(filter));
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"XDI scans (*.xdi)", "Text columns (*.txt *.dat *.csv)",
                                        "All files (*)"}));
    EXPECT_TRUE(messages.log.empty()) << messages.log.front();
}

} // namespace
} // namespace vortela::test
