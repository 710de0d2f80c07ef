// The planner's "Scan...": a plan from a measured scan of the element, through the file dialog.
#include "tests/app/AppFixture.h"

#include "app/PlannerWindow.h"
#include "plan/PlanTable.h"
#include "scan/ScanPlan.h"
#include "toolkit/services/Clipboard.h"
#include "toolkit/services/FileDialogs.h"

namespace vortela::test {
namespace {

// Plans wavelengths from measured scan files in a planner window that is built directly, without
// the main program. A test opens the planner on one element, then answers the file dialog with a
// scan's path, and reads the result from the grid, the notes, the clipboard or a saved file. The
// scan stays in force when the data set or the fit ranges change and ends when an element is
// chosen. Scans without column names pass through one more dialog, whose answer has to be prepared
// before the scan is chosen.
const fs::path XdiData = fs::path(VORTELA_XDI_DIR) / "data";
// An item index of the data-set choice. It has to stand for the same set as
// DataSet::CromerLiberman, with which the expected plan is computed.
constexpr int CromerLibermanItem = 3;

class PlannerScanTest : public AppTest {
protected:
    void openFor(int z, int dataSetItem) {
        ProgramState state;
        // The count goes up before it is used as the index, so the first element lands in slot 1.
        state.selection.element(++state.selection.SelectionCount) = z;
        state.DataSetItem = dataSetItem;
        planner.open(state);
    }

    void chooseScan(const fs::path& path) {
        // The override is local to this call, so it covers exactly one click and may refer to the
        // path without copying it.
        const toolkit::OpenFileDialogOverride dialog(
            [&](const toolkit::OpenFileRequest&) -> std::optional<std::string> {
                return path.string();
            });
        planner.onScanClicked();
    }

    // Joins the memo's lines with blanks, so that a phrase broken across two lines can still be
    // found.
    std::string notes() {
        std::string text;
        for (const std::string& line : planner.noteMemo.lines()) {
            text += line + " ";
        }
        return text;
    }

    // The directory belongs to the base class, so it is already set up when the planner takes its
    // path.
    PlannerWindow planner{dir.string()};
};

TEST_F(PlannerScanTest, TheRowsComeFromTheScanUntilAnotherElementIsChosen) {
    openFor(Zn, CromerLibermanItem);
    EXPECT_EQ(planner.scanButton.caption(), "Scan...");
    chooseScan(XdiData / "zn_znse_rt.xdi");
    // The text after the check is evaluated on failure only, so front is not called on an empty
    // log.
    EXPECT_TRUE(messages.log.empty()) << messages.log.front();
    ASSERT_TRUE(planner.plan().has_value());

    // The expected plan takes the same steps outside the window: read the tables, analyse the scan
    // with default options, plan from both.
    const ElementTables tables = readElementTables(dir.string(), DataSet::CromerLiberman, Zn);
    const ScanResult scan =
        analyseScanFile((XdiData / "zn_znse_rt.xdi").string(), {}, dir.string());
    const WavelengthPlan expected = planFromScan(scan, *tables.curve, tables.edges, {});
    const std::vector<PlanTableRow> rows = planTableRows(expected);
    // Row 0 holds the column heads in the grid and in the expected rows alike, so one index serves
    // both and the comparison starts at 1.
    for (int row = 1; row <= WavelengthRoleCount; ++row) {
        for (int col = 0; col < PlanTableColumnCount; ++col) {
            SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(col));
            EXPECT_EQ(planner.planGrid.cell(col, row),
                      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
        }
    }
    EXPECT_EQ(planner.planGrid.cell(0, 1), "Peak (from scan)");
    EXPECT_NE(notes().find("From the scan zn_znse_rt.xdi"), std::string::npos) << notes();
    // The free-atom remark belongs to plans from tables, so it must be gone while a scan supplies
    // the rows.
    EXPECT_EQ(notes().find("free atom"), std::string::npos);

    // Another data set scales the scan again; the rows still come from it.
    planner.dataSetChoice.setItemIndex(SasakiItem);
    // The handler is called directly once the item is set, because it works from the choice's
    // current item.
    planner.onDataSetChosen();
    EXPECT_EQ(planner.planGrid.cell(0, 2), "Inflection (from scan)");
    EXPECT_NE(notes().find("(Sasaki)"), std::string::npos) << notes();

    // Choosing the element again ends the scan.
    planner.onElementChosen();
    // The label loses its "(from scan)" although the element is the same: the act of choosing ends
    // the scan, not a change of element.
    EXPECT_EQ(planner.planGrid.cell(0, 1), "Peak");
    EXPECT_NE(notes().find("free atom"), std::string::npos);
}

// A plan from a scan shows its rows' labels and every other cell whole, and Copy and Save name the
// scan and its fit under the title, as one quoted field in the CSV file.
TEST_F(PlannerScanTest, ItsLabelsShowWholeAndCopyAndSaveNameTheScan) {
    openFor(Zn, CromerLibermanItem);
    chooseScan(XdiData / "zn_znse_rt.xdi");
    ASSERT_TRUE(planner.plan().has_value());
    const std::string note = planner.plan()->scanNote;
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    ASSERT_EQ(note.rfind("From the scan zn_znse_rt.xdi (", 0), 0u) << note;
    ASSERT_NE(note.find("RMS residual"), std::string::npos) << note;

    toolkit::StringGrid& grid = planner.planGrid;
    // The scroll bar and the viewport are reached through Qt's own class, as the checks concern
    // what is visible and not what the cells hold.
    auto* view = static_cast<QAbstractScrollArea*>(grid.widget());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    for (int row = 0; row <= WavelengthRoleCount; ++row) {
        // Row 0 is the header and carries no source; the labels below it must say where their rows
        // come from.
        EXPECT_TRUE(row == 0 || grid.cell(0, row).find("(from ") != std::string::npos);
        for (int col = 0; col < PlanTableColumnCount; ++col) {
            const std::string& text = grid.cell(col, row);
            SCOPED_TRACE(text);
            // Two pixels are kept as a margin: a text 60 pixels wide needs a column of at least
            // 62.
            EXPECT_LE(grid.textWidth(text) + 2, grid.colWidth(col));
        }
    }
    // If the last cell's right and bottom edges lie inside the viewport, the whole table shows
    // without scrolling.
    const toolkit::Rect lastCell = grid.cellRect(PlanTableColumnCount - 1, WavelengthRoleCount);
    EXPECT_LE(lastCell.right, view->viewport()->width());
    EXPECT_LE(lastCell.bottom, view->viewport()->height());

    planner.onCopyClicked();
    // The clipboard takes the note as it stands, on a line of its own between the title and the
    // table.
    EXPECT_EQ(toolkit::clipboardText(),
              "Zn K edge (Cromer-Liberman)\n" + note + "\n" + planAsTabSeparated(*planner.plan()));

    const toolkit::SaveFileDialogOverride dialog(
        [&](const toolkit::SaveFileRequest&) -> std::optional<std::string> {
            return (dir / "zn.csv").string();
        });
    planner.onSaveClicked();
    // The quotes keep the note in one field even where it contains a comma.
    EXPECT_EQ(readFile(dir / "zn.csv"),
              "Zn K edge (Cromer-Liberman)\n\"" + note + "\"\n" + planAsCsv(*planner.plan()));
}

TEST_F(PlannerScanTest, AScanOfAnotherElementIsRefused) {
    openFor(Fe, CromerLibermanItem);
    chooseScan(XdiData / "zn_znse_rt.xdi");
    // Exactly one message: the refusal is not followed by a second complaint about a missing plan.
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log.front(), "warning: zn_znse_rt.xdi: the scan is of Zn, not Fe");
    // The plain label shows that the planner still has its plan from the tables after the refusal.
    EXPECT_EQ(planner.planGrid.cell(0, 1), "Peak");
}

TEST_F(PlannerScanTest, UnnamedColumnsAreChosenInADialogAndKeptForAnotherDataSet) {
    // The copper scan's numbers alone: no element, no edge, no column names.
    std::ifstream original(XdiData / "cu_metal_rt.xdi");
    std::ofstream plain(dir / "cu_plain.dat");
    for (std::string line; std::getline(original, line);) {
        // Lines starting with "#" carry the scan's metadata and column names, so dropping them
        // leaves bare numbers.
        if (!line.starts_with("#")) {
            plain << line << "\n";
        }
    }
    // Closing writes out what is still buffered; otherwise the planner could read a file cut
    // short.
    plain.close();
    openFor(Cu, CromerLibermanItem);

    // Chosen by number: i0 in column 2, the transmission in column 3; the edge is the planner's.
    answerScanColumns(planner.scanColumnsDialog, [](ScanColumnsDialog& dialog) {
        // Without column names there is nothing to guess from, so the list opens with no item
        // selected.
        EXPECT_EQ(dialog.i0List.selectedItems(), std::vector<int>{});
        // The lists leave out column 1, so item 0 is column 2 and item 1 is column 3. The note
        // below confirms it with ln(col2/col3).
        dialog.i0List.setSelectedItems({0});
        dialog.signalList.setSelectedItems({1});
        press(dialog.okButton);
    });
    // The answer is prepared first because the column dialog opens during this call.
    chooseScan(dir / "cu_plain.dat");
    // Shows that the dialog did open, so the answer above was really used.
    EXPECT_TRUE(scanColumnsShown);
    EXPECT_TRUE(messages.log.empty()) << messages.log.front();
    EXPECT_EQ(planner.planGrid.cell(0, 1), "Peak (from scan)");
    EXPECT_NE(notes().find("From the scan cu_plain.dat (ln(col2/col3))"), std::string::npos)
        << notes();

    // Another data set reads the scan again with the same columns, asking nothing.
    planner.dataSetChoice.setItemIndex(SasakiItem);
    planner.onDataSetChosen();
    EXPECT_TRUE(messages.log.empty()) << messages.log.front();
    EXPECT_NE(notes().find("(Sasaki)"), std::string::npos) << notes();

    // Cancel keeps the scan planned from.
    answerScanColumns(planner.scanColumnsDialog,
                      [](ScanColumnsDialog& dialog) { press(dialog.cancelButton); });
    // The same file is chosen again and its column dialog is cancelled this time, so the plan must
    // remain as it was.
    chooseScan(dir / "cu_plain.dat");
    EXPECT_TRUE(scanColumnsShown);
    EXPECT_EQ(planner.planGrid.cell(0, 1), "Peak (from scan)");
    EXPECT_NE(notes().find("From the scan cu_plain.dat"), std::string::npos) << notes();
}

TEST_F(PlannerScanTest, TheFitsRangesAreTypedBesideTheButtons) {
    openFor(Zn, CromerLibermanItem);
    chooseScan(XdiData / "zn_znse_rt.xdi");
    // The limits follow from an edge at 9659.0 eV: 150 and 20 eV below it give 9509.0 and 9639.0,
    // and 50 eV above it gives 9709.0.
    EXPECT_NE(notes().find("over 9509.0 to 9639.0 eV and 9709.0 to 10405.8 eV"), std::string::npos)
        << notes();
    // The ratios from a scan carry their uncertainties.
    EXPECT_NE(planner.planGrid.cell(6, 1).find(" \xC2\xB1 "), std::string::npos)
        << planner.planGrid.cell(6, 1);

    // Offsets count from the edge: -40:-20 becomes 9619.0 to 9639.0 eV and 20:40 becomes 9679.0 to
    // 9699.0 eV.
    planner.preEdgeBox.setText("-40:-20");
    planner.postEdgeBox.setText("20:40");
    // Both boxes are filled before the one call, so the fit is repeated once, with the new pair.
    planner.onRangesChanged();
    EXPECT_TRUE(messages.log.empty()) << messages.log.front();
    EXPECT_EQ(planner.planGrid.cell(0, 1), "Peak (from scan)");
    EXPECT_NE(notes().find("over 9619.0 to 9639.0 eV and 9679.0 to 9699.0 eV"), std::string::npos)
        << notes();

    // A range that is no range is named in place of the plan, until it is mended.
    planner.postEdgeBox.setText("40:20");
    // 40:20 falls instead of rising. The numbers are then withheld altogether, so that those of
    // the previous ranges cannot be taken for the answer.
    planner.onRangesChanged();
    EXPECT_EQ(planner.planGrid.cell(4, 1), "");
    EXPECT_NE(notes().find("The post-edge range must be FROM:TO in eV from the edge, rising, above "
                           "it (e.g. 30:300)"),
              std::string::npos)
        << notes();
    // An empty box and one with just a blank both mean the default range, so the first limits come
    // back.
    planner.preEdgeBox.setText("");
    planner.postEdgeBox.setText(" ");
    planner.onRangesChanged();
    EXPECT_NE(notes().find("over 9509.0 to 9639.0 eV and 9709.0 to 10405.8 eV"), std::string::npos)
        << notes();
}

} // namespace
} // namespace vortela::test
