#include "data/DataLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vortela {
namespace {

namespace fs = std::filesystem;

TEST(DataLocationTest, TheInstalledFolderLiesBesideTheProgramsFolder) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(runningProgramFolder(), program.parent_path());
    EXPECT_EQ(installedDataFolder(), program.parent_path().parent_path() / "share" / "vortela");
}

TEST(DataLocationTest, TheWorkingDirectoryComesFirst) {
    const fs::path root = fs::temp_directory_path() / "vortela-data-location";
    fs::remove_all(root);
    const fs::path work = root / "work";
    const fs::path installed = root / "share" / "vortela";
    struct Case {
        const char* name;
        std::vector<fs::path> files;
        fs::path installedFolder;
        fs::path expected;
    };
    const Case cases[] = {
        {"both hold the files", {work / "sasaki.an", installed / "sasaki.an"}, installed, work},
        {"only the edge table at work", {work / "wedges.txt", installed / "brcow.an"}, installed,
         work},
        {"only the installed folder", {installed / "sasaki.an", installed / "wedges.txt"},
         installed, installed},
        {"neither: the bare names as before", {}, installed, work},
        {"no installed folder known", {}, fs::path(), work},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(work);
        fs::create_directories(installed);
        for (const fs::path& file : c.files) {
            std::ofstream(file) << "x";
        }
        EXPECT_EQ(chooseDataFolder(work, c.installedFolder), c.expected);
    }
    fs::remove_all(root);
}

} // namespace
} // namespace vortela
