/*
 * Runs loadSelectedElements on small data files written into a scratch directory, then on the real
 * Sasaki file the build makes. Each fixture test picks atomic numbers with select, calls load, and
 * reads the outcome from the returned value, from state_ and from what the two callbacks recorded.
 * State, warnings and counters live as long as the test, so a second load in one test also shows
 * what the loader resets. Slots count from 1, while the points and edges within a slot count from
 * 0.
 */
#include "data/Loader.h"
#include "data/FileError.h"
#include "tests/support/FactorFileFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace vortela {
namespace {

namespace fs = std::filesystem;
using test::appendRecord;

// A fresh working directory holding a small Sasaki file and edge table.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the directories of different tests apart; the seed alone would
        // not, since tests of one run share it.
        directory_ =
            fs::temp_directory_path() /
            ("vortela-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run left behind, and also what an earlier SetUp call in the same
        // test left, which the pipe test relies on.
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        std::string bytes;
        // Points are energy, f1, f2. The extremes sit in different points, so ranges cannot be
        // read off the first and last one: f1 runs from -5 at 7000 to -1 at 8000.
        appendRecord(bytes, "FE", {{6000, -2, 1}, {7000, -5, 0.5F}, {8000, -1, 3.5F}});
        appendRecord(bytes, "CU", {{5000, -1, 0.5F}, {9000, -7, 4}});
        write("sasaki.an", bytes);
        bytes.clear();
        // Henke's iron lies inside Sasaki's in energy, f1 and f2, so comparing the two must leave
        // the plot range unchanged. There is no copper here, which the failing comparison needs.
        appendRecord(bytes, "FE", {{6500, -3, 2}, {7500, -4, 2.5F}});
        write("henke.an", bytes);
        write("wedges.txt", "FE 26 55.847 7112.0 844.6 719.9 706.8 91.3 52.7\r\n"
                            "CU 29 63.546 8979.0 1096.7 952.3 932.7 122.5 77.3\r\n");
        state_.DataSetItem = 1;
    }
    void TearDown() override { fs::remove_all(directory_); }

    // Replaces an existing file of that name. The temporary stream closes at the end of the
    // statement, so the content is on disk before load runs; binary mode keeps the bytes and the
    // table's line ends as given.
    void write(const std::string& name, const std::string& content) {
        std::ofstream(directory_ / name, std::ios::binary) << content;
    }

    // Fills selection entries from 1 upwards and then sets the count. Entries past the new count
    // keep their earlier values.
    void select(std::initializer_list<int> elements) {
        int k = 0;
        for (int z : elements) {
            state_.selection.element(++k) = z;
        }
        state_.selection.SelectionCount = k;
    }

    // Warnings and edge grid writes add up over several loads in one test; nothing clears them in
    // between.
    LoadOutcome load() {
        return loadSelectedElements(state_,
                                    {[this](const std::string& text) { warnings_.push_back(text); },
                                     [this] { ++edgeGridWrites_; }},
                                    directory_.string());
    }

    fs::path directory_;
    ProgramState state_;
    std::vector<std::string> warnings_;
    int edgeGridWrites_ = 0;
};

TEST_F(LoaderTest, NothingSelectedDoesNothing) {
    EXPECT_EQ(load(), LoadOutcome::NothingSelected);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(LoaderTest, OneSlotFillsStoreRangesEdgesAndSpelling) {
    select({26});
    // A stale count in the unused slot: the load must empty slot 2 even though only one element is
    // selected.
    state_.Curves.slot(2).PointCount = 9;
    ASSERT_EQ(load(), LoadOutcome::Complete);
    EXPECT_EQ(state_.Curves.slot(1).Symbol, "Fe");
    EXPECT_EQ(state_.Curves.slot(1).PointCount, 3);
    EXPECT_EQ(state_.Curves.slot(2).PointCount, 0);
    EXPECT_EQ(state_.Curves.slot(2).F1Min, 10000);
    // The order is energy, f1, f2, each as minimum then maximum.
    EXPECT_EQ(state_.Plot, (PlotRange{6000, 8000, -5, -1, 0.5, 3.5}));
    EXPECT_EQ(state_.FullRange, state_.Plot);
    EXPECT_EQ(state_.Edges.slot(1)[0], 7112);
    EXPECT_EQ(edgeGridWrites_, 1);
}

TEST_F(LoaderTest, TwoSlotsWidenTheRangeOverBoth) {
    select({26, 29});
    ASSERT_EQ(load(), LoadOutcome::Complete);
    // All three values come from copper: 5000 from its first point, -7 and 4 from its second. Iron
    // alone would give 6000, -5 and 3.5.
    EXPECT_EQ(state_.Plot.EnergyMin, 5000);
    EXPECT_EQ(state_.Plot.F2Max, 4);
    EXPECT_EQ(state_.Plot.F1Min, -7);
    EXPECT_EQ(state_.Curves.slot(2).Symbol, "Cu");
    EXPECT_EQ(state_.Edges.slot(2)[0], 8979);
    EXPECT_EQ(edgeGridWrites_, 2);
}

TEST_F(LoaderTest, AComparisonLoadsSlotTwoFromTheComparedDataSetAndLabelsBoth) {
    select({26, 26});
    state_.ComparedDataSet = 2; // Henke
    ASSERT_EQ(load(), LoadOutcome::Complete);
    EXPECT_EQ(state_.Curves.slot(1).name(), "Fe (Sasaki)");
    EXPECT_EQ(state_.Curves.slot(2).name(), "Fe (Henke)");
    EXPECT_EQ(state_.Curves.slot(1).PointCount, 3);
    EXPECT_EQ(state_.Curves.slot(2).Energy[0], 6500);
    EXPECT_EQ(state_.Plot, (PlotRange{6000, 8000, -5, -1, 0.5, 3.5}));

    // Without the comparison the same selection is one data set again, with bare names.
    state_.ComparedDataSet = -1;
    ASSERT_EQ(load(), LoadOutcome::Complete);
    EXPECT_EQ(state_.Curves.slot(2).name(), "Fe");
    EXPECT_EQ(state_.Curves.slot(2).Energy[0], 6000);

    select({26, 29});
    state_.ComparedDataSet = 2;
    EXPECT_EQ(load(), LoadOutcome::Stopped);
    // Comparing the whole list also shows that the two complete loads before gave no warning.
    EXPECT_EQ(warnings_, std::vector<std::string>{"erreur:CU not found (Henke)!"});
}

TEST_F(LoaderTest, SecondElementMissingKeepsTheFirstAndWarns) {
    select({26, 28});
    EXPECT_EQ(load(), LoadOutcome::Stopped);
    ASSERT_EQ(warnings_, std::vector<std::string>{"erreur:NI not found (Sasaki)!"});
    EXPECT_EQ(state_.Curves.slot(1).PointCount, 3);
    // The load stopped at slot 2, so slot 1 still has the file's upper-case symbol; the "Fe"
    // spelling is seen after complete loads.
    EXPECT_EQ(state_.Curves.slot(1).Symbol, "FE");
    EXPECT_EQ(state_.Curves.slot(2).PointCount, 0);
    EXPECT_EQ(state_.FullRange, (PlotRange{6000, 8000, -5, -1, 0.5, 3.5}));
}

TEST_F(LoaderTest, NoDataSetChosen) {
    select({26});
    state_.DataSetItem = -1;
    EXPECT_EQ(load(), LoadOutcome::Stopped);
    EXPECT_EQ(warnings_, std::vector<std::string>{"No file!"});
}

TEST_F(LoaderTest, FileSystemErrorsCarryThePlatformText) {
    select({26});
    // Item 0 stands for brcow.an, which SetUp does not write, so the first load meets a missing
    // file and the second a directory of that name.
    state_.DataSetItem = 0;
    try {
        load();
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_STREQ(error.what(), "brcow.an: No such file or directory");
    }
    fs::create_directory(directory_ / "brcow.an");
    try {
        load();
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_STREQ(error.what(), "brcow.an: Is a directory");
    }
}

// A named pipe in place of a data file would never end; it is refused at once by name.
TEST_F(LoaderTest, FilesThatAreNotRegularAreRefused) {
    struct Case {
        const char* name;
        int dataSetItem;
    };
    const Case cases[] = {{"sasaki.an", 1}, {"brcow.an", 0}, {"wedges.txt", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every case from regular files again; otherwise the pipe left at sasaki.an by the
        // first case would be met in the third, which is about wedges.txt.
        SetUp();
        fs::remove(directory_ / c.name);
        // mkfifo fails on an existing name, hence the removal just before. For brcow.an there is
        // nothing to remove, which fs::remove accepts.
        ASSERT_EQ(::mkfifo((directory_ / c.name).c_str(), 0600), 0);
        select({26});
        state_.DataSetItem = c.dataSetItem;
        try {
            load();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), std::string(c.name) + ": not a regular file");
        }
    }
}

// The window's load refuses values no table holds, through the reader the command line uses,
// and leaves the store as it was.
TEST_F(LoaderTest, ImpossibleValuesAreRefusedWithElementAndPoint) {
    std::string bytes;
    // Point 2 jumps to 30000, so the error is reported at point 3, whose 8000 falls below it. The
    // message counts points from 1.
    appendRecord(bytes, "FE", {{6000, -2, 1}, {30000, -5, 0.5F}, {8000, -1, 3.5F}});
    write("sasaki.an", bytes);
    select({26});
    try {
        load();
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& error) {
        EXPECT_STREQ(error.what(), "sasaki.an: record for FE at point 3: the energy 8000 eV is "
                                   "not above 30000 eV, that of point 2");
    }
    EXPECT_EQ(state_.Curves.slot(1).PointCount, 0);
}

// The real file made from the public Sasaki table, checked against the table itself.
TEST(RealData, IronAndUraniumFromSasaki) {
    const fs::path data = VORTELA_DATA_DIR;
    ASSERT_TRUE(fs::exists(data / "sasaki.an")) << "the build makes the data files first";
    ProgramState state;
    state.DataSetItem = 1;
    state.selection.SelectedElements = {26, 92};
    state.selection.SelectionCount = 2;
    // FAIL returns from the lambda only, so a warning marks the test as failed while the load goes
    // on.
    ASSERT_EQ(loadSelectedElements(state, {[](const std::string& w) { FAIL() << w; }, [] {}},
                                   data.string()),
              LoadOutcome::Complete);

    // The first Fe point at or above 4000 eV in the public table, and the count in range.
    std::ifstream table(fs::path(VORTELA_DABAX_DIR) / "f1f2_Sasaki.dat");
    std::string line;
    // Skips to iron's header, written with one or two spaces after "#S". rfind with position 0
    // tests for a prefix.
    while (std::getline(table, line) && line.rfind("#S 26", 0) != 0 &&
           line.rfind("#S  26", 0) != 0) {
    }
    double e = 0, f1 = 0, f2 = 0;
    int inRange = 0;
    double firstE = 0, firstF1 = 0, firstF2 = 0;
    while (std::getline(table, line) && line.rfind("#S", 0) != 0) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream(line) >> e >> f1 >> f2;
        // The counter rises only for energies from 4000 to 40000, both ends included, because &&
        // stops before the increment otherwise. It is 0 just once, at the first such point.
        if (e >= 4000 && e <= 40000 && inRange++ == 0) {
            firstE = e, firstF1 = f1, firstF2 = f2;
        }
    }
    const CurveSlot& iron = state.Curves.slot(1);
    EXPECT_EQ(iron.PointCount, inRange);
    // The text is parsed as double and narrowed to float before the exact comparison; a decimal
    // such as 0.1 differs between the two widths.
    EXPECT_EQ(iron.Energy[0], static_cast<float>(firstE));
    EXPECT_EQ(iron.F1[0], static_cast<float>(firstF1));
    EXPECT_EQ(iron.F2[0], static_cast<float>(firstF2));
    EXPECT_EQ(state.Curves.slot(2).Symbol, "U");
    EXPECT_GT(state.Curves.slot(2).PointCount, 0);
    EXPECT_EQ(state.Edges.slot(1)[0], 7112);
    EXPECT_GT(state.Edges.slot(2)[0], 115000); // U's K edge, read through its "U " entry
}

} // namespace
} // namespace vortela
