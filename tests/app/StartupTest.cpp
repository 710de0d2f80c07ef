#include "tests/app/AppFixture.h"

#include "app/Form1Texts.h"

namespace vortela::test {
namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, TheMainWindowOpensWithItsTextsAndNothingDrawn) {
    Program& p = startShown();
    TForm1& f = p.form1;

    EXPECT_EQ(f.Form1.caption(), "VORTELA V2: Anomalous scattering factors display (Nov. 99)");
    // The whole layout fits below the menu bar.
    EXPECT_EQ(f.Form1.clientWidth(), 1010);
    EXPECT_EQ(f.Form1.clientHeight(), 670);
    EXPECT_EQ(f.Form1.client()->mapTo(topLevel(), QPoint(0, f.Form1.clientHeight())).y(),
              topLevel()->height());
    EXPECT_EQ(f.Memo1.lines(), Memo1Lines);
    ASSERT_EQ(f.Memo1.lines().size(), 11u);
    EXPECT_EQ(f.Memo1.lines()[3], "Two sets of data can be dispayed  acoording to");
    EXPECT_EQ(f.Memo1.lines()[10], " ");
    EXPECT_EQ(f.RadioGroup1.itemIndex(), SasakiItem);
    const auto radios = f.RadioGroup1.widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_FALSE(radios.at(0)->isChecked());
    EXPECT_TRUE(radios.at(1)->isChecked());

    ASSERT_EQ(f.StringGrid1.rowCount(), 92);
    EXPECT_EQ(f.StringGrid1.cell(0, 0), "H");
    EXPECT_EQ(f.StringGrid1.cell(0, 1), "He");
    EXPECT_EQ(f.StringGrid1.cell(0, Fe - 1), "Fe");
    EXPECT_EQ(f.StringGrid1.cell(0, 73), "W");
    EXPECT_EQ(f.StringGrid1.cell(0, 91), "U");

    EXPECT_EQ(gridRow(f.StringGrid2, 0),
              (std::vector<std::string>{"", "E (Ev)", "Lambda (A)", "f'", "f\""}));
    EXPECT_EQ(f.StringGrid2.colWidth(0), 20);
    EXPECT_EQ(gridRow(f.StringGrid2, 1), std::vector<std::string>(5));

    EXPECT_FALSE(f.Image1.visible());
    EXPECT_FALSE(f.Panel3.visible());
    EXPECT_FALSE(f.Panel4.visible());
    EXPECT_FALSE(f.Color95Button1.visible());
    EXPECT_EQ(state().selection.SelectionCount, 0);
    // The activation chose the unavailable elements of the checked data set.
    EXPECT_EQ(state().UnavailableCount, 11);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(StartupTest, DeletesAnOldResultsFile) {
    WriteFile(dir / "ano.out", "left from an earlier run\r\n");
    start();
    EXPECT_FALSE(fs::exists(dir / "ano.out"));
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(StartupTest, KeepsAFolderNamedLikeTheResultsFile) {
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
    const Case cases[] = {
        {"all present", {}, {}},
        {"sasaki.an missing", {"sasaki.an"}, {"The file Sasaki.an was not found"}},
        {"both missing", {"sasaki.an", "brcow.an"}, {"The file Sasaki.an was not found"}},
        {"brcow.an missing", {"brcow.an"}, {"The file brcow.an was not found"}},
        {"only the edge table missing", {"wedges.txt"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(messages.log.size(), c.warnings.size()) << "no error and no beep";
    }
}

} // namespace
} // namespace vortela::test
