/*
 * Starts the program and checks what a user would meet: the main window's first look, and how a
 * start treats the files it finds in its folder. The fixture holds the running program, the folder
 * and the recorded messages. Tests with several cases prepare the files, drop the old program and
 * start another in the same folder, so a start sees what its case left there. Most of them also
 * compare the message log, because a start that looks right may still have warned.
 */
#include "tests/app/AppFixture.h"

#include "app/MainWindowTexts.h"

namespace vortela::test {
namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, TheMainWindowOpensWithItsTextsAndNothingDrawn) {
    Program& p = startShown();
    MainWindow& f = p.mainWindow;

    EXPECT_EQ(f.window.caption(), "VORTELA V2: Anomalous scattering factors display (Nov. 99)");
    // The whole layout fits below the menu bar.
    EXPECT_EQ(f.window.clientWidth(), 1010);
    EXPECT_EQ(f.window.clientHeight(), 670);
    // The bottom of the client area, mapped into the window's coordinates, must equal the window's
    // height: menu bar and client fill it with nothing cut off.
    EXPECT_EQ(f.window.client()->mapTo(topLevel(), QPoint(0, f.window.clientHeight())).y(),
              topLevel()->height());
    EXPECT_EQ(f.noticeMemo.lines(), NoticeLines);
    ASSERT_EQ(f.noticeMemo.lines().size(), 10u);
    // Every data set the window offers is named, in the notice's own words.
    EXPECT_EQ(f.noticeMemo.lines()[2], "Five sets of data can be dispayed  acoording to");
    EXPECT_EQ(f.noticeMemo.lines()[9], "              Click left mouse button to select");
    EXPECT_EQ(f.dataSetChoice.itemIndex(), SasakiItem);
    const auto radios = f.dataSetChoice.widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_FALSE(radios.at(0)->isChecked());
    EXPECT_TRUE(radios.at(1)->isChecked());

    ASSERT_EQ(f.elementColumn.rowCount(), 92);
    // Rows count from 0 and atomic numbers from 1, so element Z stands in row Z - 1: tungsten, 74,
    // is in row 73.
    EXPECT_EQ(f.elementColumn.cell(0, 0), "H");
    EXPECT_EQ(f.elementColumn.cell(0, 1), "He");
    EXPECT_EQ(f.elementColumn.cell(0, Fe - 1), "Fe");
    EXPECT_EQ(f.elementColumn.cell(0, 73), "W");
    EXPECT_EQ(f.elementColumn.cell(0, 91), "U");

    EXPECT_EQ(gridRow(f.readoutGrid, 0),
              (std::vector<std::string>{"", "E (Ev)", "Lambda (A)", "f'", "f\""}));
    EXPECT_EQ(f.readoutGrid.colWidth(0), 20);
    EXPECT_EQ(gridRow(f.readoutGrid, 1), std::vector<std::string>(5));

    EXPECT_FALSE(f.diagramImage.visible());
    EXPECT_FALSE(f.queryPanel.visible());
    EXPECT_FALSE(f.helpBar.visible());
    EXPECT_FALSE(f.displayDifferencesButton.visible());
    EXPECT_EQ(state().selection.SelectionCount, 0);
    // The activation chose the unavailable elements of the checked data set.
    EXPECT_EQ(state().UnavailableCount, 11);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(StartupTest, DeletesOnlyAResultsFileItWrote) {
    struct Case {
        const char* name;
        std::string content;
        bool deleted;
    };
    // An empty file counts as the program's own, like one holding its heading and table; a file
    // with other text must survive the start.
    const Case cases[] = {
        {"its own results",
         "\r\nAnomalous scattering factor for Fe (Sasaki)\r\n\r\n"
         "    Ev       f'      f\"  \r\n  8000.0  -1.500   3.250  \r\n",
         true},
        {"its own, written with nothing drawn", "", true},
        {"the user's own file", "left from an earlier run\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "ano.out", c.content);
        // The old program goes first, so that the start below is a fresh one that meets the
        // prepared file.
        program.reset();
        start();
        EXPECT_EQ(fs::exists(dir / "ano.out"), !c.deleted);
        EXPECT_TRUE(messages.log.empty());
    }
}

TEST_F(StartupTest, KeepsAFolderNamedLikeTheResultsFile) {
    // The name alone must not be enough for a removal: a folder has no content to recognise.
    fs::create_directory(dir / "ano.out");
    start();
    EXPECT_TRUE(fs::is_directory(dir / "ano.out"));
}

TEST_F(StartupTest, WarnsOnceAboutAMissingFactorFile) {
    struct Case {
        const char* name;
        std::vector<const char*> missing;
        std::vector<std::string> warnings;
    };
    const std::string folder = fs::absolute(dir).lexically_normal().string();
    // A start gives at most one warning: with both factor files gone, only sasaki.an is named. A
    // missing edge table gives none.
    const Case cases[] = {
        {"all present", {}, {}},
        // The file's own name and the one folder read, the one holding the other files.
        {"sasaki.an missing", {"sasaki.an"}, {"The file sasaki.an was not found in " + folder}},
        {"both missing",
         {"sasaki.an", "brcow.an"},
         {"The file sasaki.an was not found in " + folder}},
        {"brcow.an missing", {"brcow.an"}, {"The file brcow.an was not found in " + folder}},
        {"only the edge table missing", {"wedges.txt"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with all three files. The copy fails if its target exists, so the old
        // file is removed first; removing an absent file is no error.
        for (const char* name : {"brcow.an", "sasaki.an", "wedges.txt"}) {
            fs::remove(dir / name);
            fs::copy_file(fs::path(VORTELA_DATA_DIR) / name, dir / name);
        }
        for (const char* name : c.missing) {
            fs::remove(dir / name);
        }
        messages.warnings.clear();
        messages.log.clear();
        program.reset();
        start();
        EXPECT_EQ(messages.warnings, c.warnings);
        // Equal counts mean that the log holds nothing besides the expected warnings.
        EXPECT_EQ(messages.log.size(), c.warnings.size()) << "no error and no beep";
    }
}

} // namespace
} // namespace vortela::test
