/*
 * Checks the text of the results file and the way it reaches the disk. One fixture fills two curve
 * slots and compares what formatResultsFile makes of them, then feeds that text, and altered
 * copies of it, to isResultsFileContent. The other gives each test an empty folder in which
 * writeResultsFile replaces a file or fails with an error naming the target. The last test fixes
 * the file name and the message for an editor that does not start.
 */
#include "query/ResultsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vortela {
namespace {

namespace fs = std::filesystem;

// Two filled slots, Fe with two points and Cu with one. Tests choose how many are printed through
// SelectionCount, so a test must set it before formatting. GoogleTest builds a new fixture for
// each test, so changes to the state do not carry over.
class ResultsFileFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurveSlot& fe = state->Curves.slot(1);
        fe.Symbol = "Fe";
        fe.PointCount = 2;
        fe.Energy[0] = 8000;
        fe.F1[0] = -1.5;
        fe.F2[0] = 3.25;
        fe.Energy[1] = 40000;
        // With its sign this value takes seven of the column's eight characters, which shows that
        // the columns stay aligned for longer numbers.
        fe.F1[1] = -12.125;
        fe.F2[1] = 12.5;
        CurveSlot& cu = state->Curves.slot(2);
        cu.Symbol = "Cu";
        cu.PointCount = 1;
        // Exactly halfway between two printed values: with one decimal it comes out as 4000.2, the
        // even digit, not 4000.3.
        cu.Energy[0] = 4000.25;
        cu.F1[0] = 0.0;
        // Below half of the last printed decimal, so it appears as 0.000.
        cu.F2[0] = 0.0004;
        state->DataSetItem = 1;
    }

    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
};

TEST_F(ResultsFileFormatTest, OneBlockPerSelectedSlotByteForByte) {
    const std::string feBlock = "\r\n"
                                "Anomalous scattering factor for Fe (Sasaki)\r\n"
                                "\r\n"
                                "    Ev       f'      f\"  \r\n"
                                "  8000.0  -1.500   3.250  \r\n"
                                " 40000.0 -12.125  12.500  \r\n";
    // Slot 2 is filled as well but must not appear: the count, not the content of the slots,
    // decides what is printed.
    state->selection.SelectionCount = 1;
    EXPECT_EQ(formatResultsFile(*state), feBlock);

    // The second block follows the first's last line directly, with its own point count and
    // the data set chosen now.
    state->selection.SelectionCount = 2;
    // Only the item changes, not the slots, yet the Fe heading must change too.
    state->DataSetItem = 0;
    const std::string expected = "\r\n"
                                 "Anomalous scattering factor for Fe (Brenann and Cowan)\r\n"
                                 "\r\n"
                                 "    Ev       f'      f\"  \r\n"
                                 "  8000.0  -1.500   3.250  \r\n"
                                 " 40000.0 -12.125  12.500  \r\n"
                                 "\r\n"
                                 "Anomalous scattering factor for Cu (Brenann and Cowan)\r\n"
                                 "\r\n"
                                 "    Ev       f'      f\"  \r\n"
                                 "  4000.2   0.000   0.000  \r\n";
    EXPECT_EQ(formatResultsFile(*state), expected);
}

// A slot's own DataSetLabel wins over the name that DataSetItem stands for. In the comparison row
// the item is 1, which alone would give Sasaki for both, but Cu carries " (Henke)" and is headed
// so. An empty label falls back to the item's name.
TEST_F(ResultsFileFormatTest, EachBlockNamesItsDataSet) {
    const struct {
        const char* name;
        int dataSetItem;
        const char* slotLabels[2];
        const char* headings[2];
    } cases[] = {
        {"Henke", 2, {"", ""}, {"Fe (Henke)", "Cu (Henke)"}},
        {"Cromer-Liberman", 3, {"", ""}, {"Fe (Cromer-Liberman)", "Cu (Cromer-Liberman)"}},
        {"Chantler", 4, {"", ""}, {"Fe (Chantler)", "Cu (Chantler)"}},
        {"comparison", 1, {" (Sasaki)", " (Henke)"}, {"Fe (Sasaki)", "Cu (Henke)"}},
    };
    state->selection.SelectionCount = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state->DataSetItem = c.dataSetItem;
        // Both labels are set in each round, even to empty, because the state is shared by all
        // rows and an earlier label would otherwise stay.
        state->Curves.slot(1).DataSetLabel = c.slotLabels[0];
        state->Curves.slot(2).DataSetLabel = c.slotLabels[1];
        const std::string text = formatResultsFile(*state);
        // The "for " before and the line end after make the match cover the whole heading, so a
        // name with something added to it is not found.
        const auto first = text.find(std::string("for ") + c.headings[0] + "\r\n");
        const auto second = text.find(std::string("for ") + c.headings[1] + "\r\n");
        EXPECT_NE(first, std::string::npos);
        // Needed beside the order check: npos is the largest size_t, so a missing second heading
        // would still count as coming after the first.
        EXPECT_NE(second, std::string::npos);
        EXPECT_LT(first, second);
    }
}

TEST_F(ResultsFileFormatTest, NoSelectionGivesAnEmptyFile) {
    state->selection.SelectionCount = 0;
    EXPECT_EQ(formatResultsFile(*state), "");
}

TEST_F(ResultsFileFormatTest, OnlyItsOwnFilesAreTakenForResults) {
    state->selection.SelectionCount = 2;
    const std::string own = formatResultsFile(*state);
    struct Case {
        const char* name;
        std::string content;
        bool own;
    };
    // The empty text counts as own because formatting with nothing selected produces just that.
    // The cut row loses only its final LF, and the row with "peak" keeps the width of a proper
    // line, so neither a rough look at the start nor line lengths would be enough to tell them
    // apart.
    const Case cases[] = {
        {"two blocks as written", own, true},
        {"nothing selected when written", "", true},
        {"a user's notes", "my beamtime notes\r\n", false},
        {"a user's line added", own + "checked on the beamline\r\n", false},
        {"lines ended by LF alone", "\nAnomalous scattering factor for Fe (Sasaki)\n\n", false},
        {"the last line cut", own.substr(0, own.size() - 1), false},
        {"a word in a number's place",
         "\r\nAnomalous scattering factor for Fe (Sasaki)\r\n\r\n"
         "    Ev       f'      f\"  \r\n"
         "  8000.0  -1.500   peak   \r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isResultsFileContent(c.content), c.own);
    }
}

/// A fresh folder of its own for each test, removed afterwards.
class ResultsFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() /
                 ("vortela_query_" + std::to_string(::getpid()) + "_" + info->name());
        // A run that was killed before TearDown may have left a folder of the same name.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file that cannot be opened reads as an empty string, so callers compare with text that is
    // not empty.
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Counts files and folders directly inside, without descending, so a leftover of any name
    // shows up.
    std::size_t entryCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
};

TEST_F(ResultsFileWriteTest, ASecondWriteReplacesTheFirst) {
    const fs::path target = folder / resultsFileName();
    // Longer than the second text, so that a write over the old bytes without cutting the file
    // would leave a visible tail.
    writeResultsFile(target.string(), "first run, the longer of the two\r\n");
    writeResultsFile(target.string(), "second\r\n");
    EXPECT_EQ(readFile(target), "second\r\n");
    EXPECT_EQ(entryCount(), 1u) << "no temporary file is left beside the results";
}

TEST_F(ResultsFileWriteTest, ATargetThatIsADirectoryThrowsNamingTheFile) {
    const fs::path target = folder / resultsFileName();
    fs::create_directory(target);
    try {
        writeResultsFile(target.string(), "content\r\n");
        FAIL() << "writing over a directory must fail";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), target.string() + ": Is a directory");
    }
    EXPECT_TRUE(fs::is_directory(target));
    // The one entry left is the directory that stood at the target.
    EXPECT_EQ(entryCount(), 1u) << "the temporary file is removed";
}

TEST_F(ResultsFileWriteTest, AMissingFolderThrowsNamingTheFile) {
    // The "missing" folder is never created: the writer must report it, not make it.
    const fs::path target = folder / "missing" / resultsFileName();
    try {
        writeResultsFile(target.string(), "content\r\n");
        FAIL() << "writing into a missing folder must fail";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), target.string() + ": No such file or directory");
    }
}

TEST(ResultsFileTextsTest, NamesAndEditorWarning) {
    EXPECT_EQ(resultsFileName(), "ano.out");
    EXPECT_EQ(editorFailedMessage("/home/user/ano.out"),
              "No text editor could be started; the results are in /home/user/ano.out.");
}

} // namespace
} // namespace vortela
