/*
 * Checks how the data folder is found: from the running program's own path, from a CMake cache in
 * the program's folder, and from the order of the candidate places. dataFolderPlaces lists the
 * working, build and installed folders, and chooseDataFolder picks from that list. The tests that
 * need files build small trees under the system's temporary folder and clear them both before and
 * after use, so leftovers of a stopped run cannot change a result.
 */
#include "data/DataLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vortela {
namespace {

namespace fs = std::filesystem;

TEST(DataLocationTest, TheInstalledFolderLiesBesideTheProgramsFolder) {
    // On Linux this link names the running executable, here the test program itself, so a program
    // at /opt/v/bin/t gives /opt/v/share/vortela as the installed folder.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(runningProgramFolder(), program.parent_path());
    EXPECT_EQ(installedDataFolder(), program.parent_path().parent_path() / "share" / "vortela");
}

TEST(DataLocationTest, TheFirstPlaceHoldingAnyFileIsRead) {
    const fs::path root = fs::temp_directory_path() / "vortela-data-location";
    fs::remove_all(root);
    const fs::path work = root / "work";
    const fs::path built = root / "build" / "data";
    const fs::path installed = root / "share" / "vortela";
    struct Case {
        const char* name;
        std::vector<fs::path> files;
        std::optional<fs::path> builtFolder;
        fs::path installedFolder;
        fs::path expected;
    };
    // One data file of any kind is enough: with the edge table alone at work, the working folder
    // wins although the installed one holds a factor file.
    const Case cases[] = {
        {"all hold the files",
         {work / "sasaki.an", built / "sasaki.an", installed / "sasaki.an"},
         built,
         installed,
         work},
        {"only the edge table at work",
         {work / "wedges.txt", installed / "brcow.an"},
         built,
         installed,
         work},
        {"the build tree's before the installed",
         {built / "sasaki.an", installed / "sasaki.an"},
         built,
         installed,
         built},
        {"only the installed folder",
         {installed / "sasaki.an", installed / "wedges.txt"},
         std::nullopt,
         installed,
         installed},
        {"none: the working directory, whose files are then missing", {}, built, installed, work},
        {"no other folder known", {}, std::nullopt, fs::path(), work},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        // All three folders exist in each case, so the files in them decide, not the folders'
        // presence.
        for (const fs::path& folder : {work, built, installed}) {
            fs::create_directories(folder);
        }
        for (const fs::path& file : c.files) {
            std::ofstream(file) << "x";
        }
        const auto places = dataFolderPlaces(work, c.builtFolder, c.installedFolder);
        EXPECT_EQ(chooseDataFolder(places), c.expected);
    }
    fs::remove_all(root);
}

TEST(DataLocationTest, AProgramInItsBuildTreeReadsTheBuildsDataFolder) {
    const fs::path root = fs::temp_directory_path() / "vortela-build-tree";
    fs::remove_all(root);
    fs::create_directories(root / "installed" / "bin");
    fs::create_directories(root / "build");
    // The cache file is what tells the two folders apart; the data folder itself is not created,
    // so the answer does not depend on it.
    std::ofstream(root / "build" / "CMakeCache.txt") << "# cache\n";
    EXPECT_EQ(buildTreeDataFolder(root / "build"), root / "build" / "data");
    EXPECT_EQ(buildTreeDataFolder(root / "installed" / "bin"), std::nullopt);
    EXPECT_EQ(buildTreeDataFolder(fs::path()), std::nullopt);
    fs::remove_all(root);
}

} // namespace
} // namespace vortela
