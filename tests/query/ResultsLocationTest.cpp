/*
 * Checks where the results file ends up. perUserResultsFolder derives a fallback folder from two
 * environment values, and writeResultsWhereWritable tries the working directory first and turns to
 * the fallback only when permission is refused. The returned place tells which folder was used,
 * and the message for the user names both. Other errors are thrown with the path of the first
 * attempt.
 */
#include "query/ResultsLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace vortela {
namespace {

namespace fs = std::filesystem;

// The values are passed in as arguments, with null for an unset variable, so the process
// environment plays no part. A relative path is treated like an unset one: "data" falls through to
// the home folder, and a relative home leaves nothing, which gives an empty path.
TEST(PerUserResultsFolderTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"xdg data home set", "/data/u", "/home/u", "/data/u/vortela"},
        {"xdg data home unset", nullptr, "/home/u", "/home/u/.local/share/vortela"},
        {"xdg data home empty", "", "/home/u", "/home/u/.local/share/vortela"},
        {"xdg data home relative is ignored", "data", "/home/u", "/home/u/.local/share/vortela"},
        {"no home at all", nullptr, nullptr, ""},
        {"relative home", nullptr, "home", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(perUserResultsFolder(c.xdgDataHome, c.home), c.expected);
    }
}

// Only "work" is created under the root. "user" stays absent, so its presence after a test shows
// that the code under test made it.
class ResultsLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vortela-results-location-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "work");
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root;
};

TEST_F(ResultsLocationTest, AWritableWorkingDirectoryKeepsTheFile) {
    const ResultsPlace place =
        writeResultsWhereWritable(root / "work", root / "user" / "vortela", "ano.out", "x\r\n");
    EXPECT_FALSE(place.inUserFolder);
    EXPECT_EQ(place.file, root / "work" / "ano.out");
    EXPECT_EQ(readFile(place.file), "x\r\n");
    EXPECT_FALSE(fs::exists(root / "user")) << "the per-user folder is made only when needed";
}

// /sys refuses new files even to root, as a read-only folder does to a user.
TEST_F(ResultsLocationTest, AFolderThatRefusesTheFileSendsItToTheUserFolder) {
    // None of these three levels exists yet, so the fallback has to create the parents too.
    const fs::path userFolder = root / "user" / "share" / "vortela";
    const ResultsPlace first = writeResultsWhereWritable("/sys", userFolder, "ano.out", "one");
    EXPECT_TRUE(first.inUserFolder);
    EXPECT_EQ(first.file, userFolder / "ano.out");
    EXPECT_EQ(readFile(first.file), "one");
    struct stat info {};
    // Asserted, because the mode below means nothing if the call failed.
    ASSERT_EQ(::stat(userFolder.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The folder exists now: a second write replaces the file there.
    EXPECT_EQ(writeResultsWhereWritable("/sys", userFolder, "ano.out", "two").file, first.file);
    EXPECT_EQ(readFile(first.file), "two");
}

TEST_F(ResultsLocationTest, OtherFailuresAreReportedNotMoved) {
    // A directory in the file's place is not a permission problem, so moving the results elsewhere
    // would hide it from the user.
    fs::create_directory(root / "work" / "ano.out");
    try {
        writeResultsWhereWritable(root / "work", root / "user", "ano.out", "x");
        FAIL() << "an ano.out folder must be reported";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  (root / "work" / "ano.out").string() + ": Is a directory");
    }
    EXPECT_FALSE(fs::exists(root / "user"));
}

TEST_F(ResultsLocationTest, NoUserFolderReportsTheWorkingDirectorysError) {
    try {
        // An empty path means there is no fallback, the same value perUserResultsFolder gives
        // without a usable home. The first error must then come through unchanged.
        writeResultsWhereWritable("/sys", {}, "ano.out", "x");
        FAIL() << "nowhere to write must be reported";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), "/sys/ano.out: Permission denied");
    }
}

TEST(ResultsMovedMessageTest, NamesBothPlaces) {
    // The folder is passed with a trailing slash, which the message leaves out.
    EXPECT_EQ(resultsMovedMessage("/srv/ro/", "/home/u/.local/share/vortela/ano.out"),
              "The folder /srv/ro cannot be written: the results file is written to "
              "/home/u/.local/share/vortela/ano.out instead.");
}

} // namespace
} // namespace vortela
