// The wavelength planner's window driven through its handlers and its boxes, on copies of the
// built data files: the table and notes it shows, the clipboard text and the saved file.
#include "tests/app/AppFixture.h"

#include "app/PlannerWindow.h"
#include "plan/PlanTable.h"
#include "toolkit/services/Clipboard.h"
#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/FileDialogs.h"

#include <optional>

namespace vortela::test {
namespace {

// Checks the planner window against the planner's own arithmetic on the same data files. Most
// tests open a directly built window on a made-up selection, change a choice or type into a box,
// and compare the whole grid with the expected plan; literal numbers here and there pin down known
// cases. Choices are set and then passed on by calling the handler, while typed text takes effect
// through real key events. The tests at the end start the whole program instead and reach the
// planner through its menu.
constexpr int Se = 34;
constexpr int Br = 35;
constexpr int Po = 84;

class PlannerWindowTest : public AppTest {
protected:
    /// Opens the planner on a selection of these elements with this data-set item.
    void openFor(std::initializer_list<int> elements, int dataSetItem = SasakiItem) {
        ProgramState state;
        for (int z : elements) {
            // Counting up first puts {Se, Br} into slots 1 and 2. An empty list leaves the count
            // at 0, which is the case of nothing selected.
            state.selection.element(++state.selection.SelectionCount) = z;
        }
        state.DataSetItem = dataSetItem;
        planner.open(state);
    }

    /// The plan the planner's arithmetic gives for these inputs on the same files.
    WavelengthPlan expected(DataSet dataSet, int z, const PlanRequest& request = {}) {
        // The curve is used without a check, so this helper is for elements that the data set
        // holds.
        const ElementTables tables = readElementTables(dir.string(), dataSet, z);
        return planWavelengths(*tables.curve, tables.edges, request);
    }

    // Copies the grid with its header row, so the result can be compared directly with
    // planTableRows, which has the header too.
    std::vector<PlanTableRow> shownRows() {
        std::vector<PlanTableRow> rows;
        for (int row = 0; row < planner.planGrid.rowCount(); ++row) {
            PlanTableRow cells;
            for (int col = 0; col < PlanTableColumnCount; ++col) {
                cells[static_cast<std::size_t>(col)] = planner.planGrid.cell(col, row);
            }
            rows.push_back(cells);
        }
        return rows;
    }

    void type(toolkit::EditBox& box, const std::string& text) {
        // The old text is cleared first and the new one arrives key by key, so the window also
        // sees the steps between: "300" passes through "3" and "30". Checks therefore belong after
        // the last key.
        box.setText("");
        QTest::keyClicks(box.widget(), QString::fromStdString(text));
    }

    PlannerWindow planner{dir.string()};
};

TEST_F(PlannerWindowTest, OpensOnSlotOneWithItsPreferredEdgeAndTheCurrentDataSet) {
    openFor({Se, Br});
    ASSERT_TRUE(planner.window.widget()->isVisible());
    EXPECT_TRUE(messages.log.empty());
    // Se was given first, so the planner must open on it and not on Br.
    EXPECT_EQ(shownRows(), planTableRows(expected(DataSet::Sasaki, Se)));
    // Sasaki's Se K: peak and inflection on one point, 12659.2 eV.
    EXPECT_EQ(planner.planGrid.cell(1, 1), "12659.2");
    EXPECT_EQ(planner.planGrid.cell(1, 2), "12659.2");
    // Follows from the energy: 12398.42 / 12659.2 = 0.97940.
    EXPECT_EQ(planner.planGrid.cell(2, 1), "0.97940");
    const std::vector<std::string>& notes = planner.noteMemo.lines();
    // Stops the test before the first note is read from a list that might be empty.
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes[0], "Se K edge, 12658.0 eV (Sasaki); N_T = 780 non-hydrogen atoms.");
    // The notes are wrapped to the window's width, so sentences are looked for in the joined text.
    std::string joined;
    for (const std::string& line : notes) {
        joined += line + " ";
    }
    const WavelengthPlan plan = expected(DataSet::Sasaki, Se);
    // The sentence must start right after the first line and the blank that joins it, which makes
    // it the second note and not merely one of them.
    EXPECT_EQ(joined.find("Peak and inflection fall on the same tabulated point (12659.2 eV): a "
                          "free-atom table cannot separate them; a fluorescence scan on the "
                          "sample must."),
              notes[0].size() + 1)
        << joined;
    // The dispersive ratio compares a wavelength with the inflection; with both on one point there
    // is no difference to show.
    EXPECT_EQ(planner.planGrid.cell(7, 1), "") << "no dispersive ratio of the peak";
    // The two notes must follow one another in this order with a single blank between them.
    EXPECT_NE(joined.find(plan.sadNote + " " + FreeAtomNote), std::string::npos);
    EXPECT_NE(plan.sadNote.find("Bijvoet ratio 2.91 %"), std::string::npos);
    for (const std::string& line : notes) {
        // The upper limit for a wrapped line, in characters.
        EXPECT_LE(line.size(), 104u) << line;
    }
}

TEST_F(PlannerWindowTest, ChoicesOfElementDataSetAndEdgeRereadTheTable) {
    openFor({Se, Br});
    // The items follow the slots but count from 0, so item 1 is Br in slot 2.
    planner.elementChoice.setItemIndex(1);
    planner.onElementChosen();
    EXPECT_EQ(shownRows(), planTableRows(expected(DataSet::Sasaki, Br)));

    for (const DataSetEntry& entry : DataSetTable) {
        SCOPED_TRACE(std::string(entry.name));
        // The item's index is the data set's enum value, so the order of the items and that of the
        // enum have to agree.
        planner.dataSetChoice.setItemIndex(static_cast<int>(entry.dataSet));
        planner.onDataSetChosen();
        EXPECT_EQ(shownRows(), planTableRows(expected(entry.dataSet, Br)));
    }

    openFor({Se}, static_cast<int>(DataSet::Henke)); // the window's set, a menu-only one too
    EXPECT_EQ(planner.dataSetChoice.itemIndex(), static_cast<int>(DataSet::Henke));
    EXPECT_EQ(shownRows(), planTableRows(expected(DataSet::Henke, Se)));

    openFor({80}); // Hg: no K edge in range, L3 first
    PlanRequest l1;
    l1.edge = 1;
    // Checked before the choice is changed, so the L1 plan below is known to come from the handler
    // and not from the opening.
    EXPECT_EQ(planner.plan()->edge, 3);
    planner.edgeChoice.setItemIndex(0); // L1, L2, L3 in range
    planner.onEdgeChosen();
    EXPECT_EQ(shownRows(), planTableRows(expected(DataSet::Sasaki, 80, l1)));
}

TEST_F(PlannerWindowTest, TypedInputsUpdateTheTableOrSayWhatIsWrong) {
    // One typed input with its outcome. Either request or problem is set: the loop takes a null
    // problem as the sign that a plan is expected and calls request only then.
    struct Typed {
        const char* name;
        // A pointer to a member names the box without tying the table to one window; the loop
        // applies it to the planner.
        toolkit::EditBox PlannerWindow::*box;
        const char* text;
        std::function<void(PlanRequest&)> request; // the plan expected, or
        const char* problem;                       // the message shown instead
    };
    // The limits are worked from Se's values. The default size of 100 residues gives 780
    // non-hydrogen atoms, so 781 anomalous ones are just one too many. A remote at 12658.0 + 30000
    // = 42658.0 eV lies beyond the table's end at 39994.9 eV.
    const std::vector<Typed> cases = {
        {"high remote", &PlannerWindow::highRemoteBox, "300",
         [](PlanRequest& r) { r.highRemoteOffset = 300; }, nullptr},
        {"low remote", &PlannerWindow::lowRemoteBox, "-120.5",
         [](PlanRequest& r) { r.lowRemoteOffset = -120.5; }, nullptr},
        {"anomalous atoms", &PlannerWindow::sitesBox, "4",
         [](PlanRequest& r) { r.anomalousSites = 4; }, nullptr},
        {"residues", &PlannerWindow::sizeBox, "250", [](PlanRequest& r) { r.moleculeSize = 250; },
         nullptr},
        {"offset that is no number", &PlannerWindow::lowRemoteBox, "abc", nullptr,
         "The low remote's offset must be a number of eV: \"abc\"."},
        {"fraction of an atom", &PlannerWindow::sitesBox, "1.5", nullptr,
         "The number of anomalous atoms must be a whole number: \"1.5\"."},
        {"more atoms than a count holds", &PlannerWindow::sitesBox, "99999999999999999999", nullptr,
         "The number of anomalous atoms is too large: \"99999999999999999999\"."},
        {"no residue", &PlannerWindow::sizeBox, "0", nullptr,
         "The number of residues must be 1 or more."},
        {"more anomalous atoms than 100 residues hold", &PlannerWindow::sitesBox, "781", nullptr,
         "The 781 anomalous atoms cannot outnumber the molecule's 780 non-hydrogen atoms."},
        {"remote beyond the table", &PlannerWindow::highRemoteBox, "30000", nullptr,
         "The high remote, 42658.0 eV (edge + 30000 eV), lies outside the table's range, "
         "4290.1 to 39994.9 eV."},
        {"remote offset of extreme size written short", &PlannerWindow::lowRemoteBox, "-1e308",
         nullptr,
         "The low remote, -1e+308 eV (edge - 1e+308 eV), lies outside the table's range, "
         "4290.1 to 39994.9 eV."},
    };
    openFor({Se});
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::EditBox& box = planner.*(c.box);
        // Kept so that the box can be restored after the case, which lets the next one start from
        // the defaults again.
        const std::string before = box.text();
        type(box, c.text);
        if (c.problem == nullptr) {
            PlanRequest request;
            c.request(request);
            EXPECT_EQ(shownRows(), planTableRows(expected(DataSet::Sasaki, Se, request)));
        } else {
            // A bad input takes away the plan, replaces the notes with the one message and blanks
            // the numbers, while the row labels stay.
            EXPECT_FALSE(planner.plan().has_value());
            EXPECT_EQ(planner.noteMemo.lines(), std::vector<std::string>{c.problem});
            EXPECT_EQ(planner.planGrid.cell(1, 1), "");
            EXPECT_EQ(planner.planGrid.cell(0, 1), "Peak");
        }
        type(box, before);
        // Shows that a refused input leaves nothing behind: once the old text is typed back, there
        // is a plan again.
        ASSERT_TRUE(planner.plan().has_value());
    }

    // The second unit counts non-hydrogen atoms directly, so 780 is taken as it stands. Read as
    // residues it would give 6084 atoms, at the 7.8 per residue seen above.
    planner.sizeUnitChoice.setItemIndex(1);
    type(planner.sizeBox, "780");
    EXPECT_EQ(planner.plan()->nonHydrogenAtoms, 780);
}

TEST_F(PlannerWindowTest, CopyPutsTheTableOnTheClipboardAsTabSeparatedText) {
    openFor({Se});
    // A known text in place beforehand shows whether the copy has replaced it.
    toolkit::putTextOnClipboard("old");
    planner.onCopyClicked();
    const std::string text = toolkit::clipboardText();
    EXPECT_EQ(text, "Se K edge (Sasaki)\n" + planAsTabSeparated(*planner.plan()));
    // Cuts out the second line. The title is 18 characters long, so its line end is at 18, the
    // heads start at 19, and the length is the second line end's position minus 18 minus 1.
    EXPECT_EQ(text.substr(text.find('\n') + 1,
                          text.find('\n', text.find('\n') + 1) - text.find('\n') - 1),
              "Wavelength\tEnergy (eV)\tLambda (A)\tf'\tf''\tSpacing (eV)\tBijvoet (%)\t"
              "Dispersive vs inflection (%)");
    // The 35 characters run from the line end before "Peak" to the tab after 3.844, which covers
    // the label and the first four values.
    EXPECT_EQ(text.substr(text.find("\nPeak"), 35), "\nPeak\t12659.2\t0.97940\t-9.793\t3.844\t");

    // No anomalous atoms means no plan, so Copy has nothing to offer. It beeps and leaves the
    // clipboard's earlier text alone.
    type(planner.sitesBox, "0");
    toolkit::putTextOnClipboard("old");
    planner.onCopyClicked();
    EXPECT_EQ(toolkit::clipboardText(), "old");
    EXPECT_EQ(messages.beeps, 1);
}

TEST_F(PlannerWindowTest, SaveWritesCsvWhereTheUserChose) {
    openFor({Se}, BrennanCowanItem);
    // The dialog's callback reads this by reference, so changing it later changes what the next
    // Save is told.
    std::optional<std::string> answer = (dir / "se.csv").string();
    toolkit::SaveFileRequest asked;
    toolkit::SaveFileDialogOverride dialog([&](const toolkit::SaveFileRequest& request) {
        // The request is kept so that the suggested name and the filters can be checked after the
        // click.
        asked = request;
        return answer;
    });
    planner.onSaveClicked();
    // The name is made up of the element, the edge and a short form of the data set.
    EXPECT_EQ(asked.suggestedName, "Se_K_brennan-cowan_plan.csv");
    // Each filter's patterns are shown once, after its description.
    EXPECT_EQ(asked.filters,
              (std::vector<toolkit::FileFilter>{{"CSV file", "*.csv"}, {"All files", "*"}}));
    EXPECT_EQ(readFile(dir / "se.csv"),
              "Se K edge (Brennan and Cowan)\n" + planAsCsv(*planner.plan()));
    EXPECT_NE(readFile(dir / "se.csv").find("\nPeak,12669.0,"), std::string::npos);

    answer = std::nullopt;
    // The first save's file is removed, so a file found after the cancelled save could come from
    // that save alone.
    fs::remove(dir / "se.csv");
    planner.onSaveClicked();
    EXPECT_FALSE(fs::exists(dir / "se.csv"));

    // A directory under the chosen name makes the save fail.
    fs::create_directory(dir / "taken");
    answer = (dir / "taken").string();
    // This click goes through toolkit::dispatch, unlike the direct calls above, and the failed
    // save is expected as one entry in the error messages.
    toolkit::dispatch([this] { planner.onSaveClicked(); });
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("Is a directory"), std::string::npos);
}

// Chantler's Se K: the deepest f' is the point just above his jump, and f'' goes on rising for
// 35 eV, so peak and inflection are two wavelengths, each with its ratios, and no note says
// otherwise.
TEST_F(PlannerWindowTest, ChantlersSeleniumPlanHasPeakAndInflectionApart) {
    openFor({Se}, static_cast<int>(DataSet::Chantler));
    EXPECT_EQ(planner.dataSetChoice.itemIndex(), static_cast<int>(DataSet::Chantler));
    EXPECT_EQ(shownRows(), planTableRows(expected(DataSet::Chantler, Se)));
    EXPECT_EQ(planner.planGrid.cell(1, 1), "12692.5"); // peak
    EXPECT_EQ(planner.planGrid.cell(1, 2), "12660.5"); // inflection, above the jump
    // The peak lies 32 eV above the inflection, 12692.5 against 12660.5, so this time there is a
    // dispersive ratio to show.
    EXPECT_NE(planner.planGrid.cell(7, 1), "");
    std::string joined;
    for (const std::string& line : planner.noteMemo.lines()) {
        joined += line + " ";
    }
    EXPECT_NE(joined.find("Se K edge, 12658.0 eV (Chantler)"), std::string::npos) << joined;
    // The remark that the table cannot separate the two wavelengths must not appear, since here it
    // does.
    EXPECT_EQ(joined.find("cannot separate"), std::string::npos) << joined;
}

TEST_F(PlannerWindowTest, NoElementOrOneTheDataSetLacksIsSaidPlainly) {
    openFor({});
    // With nothing selected the window stays closed, and the message comes as a warning instead of
    // a note.
    EXPECT_FALSE(planner.window.widget()->isVisible());
    EXPECT_EQ(messages.warnings, std::vector<std::string>{"No selected element! Select the "
                                                          "element to plan for in the element "
                                                          "column."});

    openFor({Po});
    // Here an element is selected but the data set has no values for it, so the reason is given in
    // the notes and the cells stay blank.
    EXPECT_FALSE(planner.plan().has_value());
    EXPECT_EQ(planner.noteMemo.lines(),
              std::vector<std::string>{"Po is not in sasaki.an (Sasaki)."});
    EXPECT_EQ(planner.planGrid.cell(3, 1), "");
}

TEST_F(PlannerWindowTest, EscapeClosesTheWindow) {
    openFor({Se});
    ASSERT_TRUE(QTest::qWaitForWindowActive(planner.window.widget()));
    // The key is sent to an edit box, so Escape has to work while the user is typing.
    QTest::keyClick(planner.sitesBox.widget(), Qt::Key_Escape);
    EXPECT_FALSE(planner.window.widget()->isVisible());
}

using PlannerMenuTest = AppTest;

// The last entry of "Results" opens the planner on slot 1, whether drawn or not.
TEST_F(PlannerMenuTest, ResultsMenuOpensThePlannerForTheSelectedElement) {
    startShown();
    ASSERT_TRUE(triggerMenu(PlanWavelengthsCaption));
    EXPECT_FALSE(program->plannerWindow.window.widget()->isVisible());
    // The menu command without a selection leaves one warning, the base for the count at the end
    // of the test.
    EXPECT_EQ(messages.warnings.size(), 1u);

    // Br is clicked first and takes slot 1. Nothing is drawn, so the planner must work from the
    // selection alone.
    clickElements({Br, Se});
    ASSERT_TRUE(triggerMenu(PlanWavelengthsCaption));
    EXPECT_TRUE(program->plannerWindow.window.widget()->isVisible());
    ASSERT_TRUE(program->plannerWindow.plan().has_value());
    EXPECT_EQ(program->plannerWindow.plan()->symbol, "Br");
    // Still the single warning from the first attempt: the second has added none.
    EXPECT_EQ(messages.warnings.size(), 1u);
}

// A comparison holds one element from two data sets; the planner offers it once, and the
// data set it is planned from is named in what is copied.
TEST_F(PlannerMenuTest, AComparisonOffersItsElementOnce) {
    startShown();
    selectAndDraw({Fe});
    ASSERT_TRUE(mainWindow().window.menu().triggerPath({"&Data set", "Compare &with", "&Henke"}));
    // The comparison takes two places in the selection for the one element, which is what the
    // planner has to reduce to a single item.
    ASSERT_EQ(state().selection.SelectionCount, 2);
    ASSERT_TRUE(triggerMenu(PlanWavelengthsCaption));
    PlannerWindow& planner = program->plannerWindow;
    EXPECT_EQ(planner.elementChoice.items(), std::vector<std::string>{"Fe"});
    planner.dataSetChoice.setItemIndex(static_cast<int>(DataSet::Henke));
    planner.onDataSetChosen();
    planner.onCopyClicked();
    // Only the title line is compared, as it is the one that names the data set.
    EXPECT_EQ(toolkit::clipboardText().substr(0, toolkit::clipboardText().find('\n')),
              "Fe K edge (Henke)");
}

} // namespace
} // namespace vortela::test
