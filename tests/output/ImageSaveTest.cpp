/*
 * Saves a small painted picture into a temporary directory and judges the result by what lies on
 * disk afterwards. The fixture supplies the picture and an empty directory; the tests then read
 * back each file's leading bytes and list the files left behind. The three outcomes of a save are
 * kept apart: an empty result for success, a returned warning for a refused format, and a thrown
 * system error for a failed write.
 */
#include "output/ImageSave.h"
#include "tests/support/FileSizeLimit.h"
#include "toolkit/controls/ImageControl.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vortela {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The format a file's first bytes announce.
std::string formatOfBytes(const std::string& bytes) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Empty content, as from a file that could not be opened, matches no signature and ends
    // as "unknown".
    if (bytes.rfind("BM", 0) == 0) {
        return "BMP";
    }
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) {
        return "JPEG";
    }
    // The explicit length of 4 matters: the signature begins with a zero byte, so a plain C string
    // would be empty here and match every file.
    if (bytes.rfind(std::string("\x00\x00\x01\x00", 4), 0) == 0) {
        return "ICO";
    }
    if (bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0) {
        return "PNG";
    }
    return "unknown";
}

class ImageSaveTest : public ::testing::Test {
protected:
    ImageSaveTest() : image(&parent) {
        image.setBounds(0, 0, 300, 120);
        image.canvas().fillRect({10, 10, 50, 50});
        dir = fs::path(temporary.path().toStdString());
    }

    // Names are given relative to the directory, whose own name differs from run to run. The
    // iteration order is unspecified, so compare the number of names or a single name, not a
    // longer list.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                names.push_back(fs::relative(entry.path(), dir).string());
            }
        }
        return names;
    }

    // Members are built in this order and destroyed in reverse: the image receives a pointer to
    // the parent, which must therefore be declared before it.
    QWidget parent;
    toolkit::ImageControl image;
    QTemporaryDir temporary;
    fs::path dir;
};

TEST_F(ImageSaveTest, WritesTheFormatTheNameAsksFor) {
    struct Case {
        const char* chosen;
        const char* written;
        const char* format;
    };
    const Case cases[] = {
        {"pic.jpg", "pic.jpg", "JPEG"},          {"pic.JPEG", "pic.JPEG", "JPEG"},
        {"pic.bmp", "pic.bmp", "BMP"},           {"bare", "bare.bmp", "BMP"},
        {"pic.ico", "pic.ico", "ICO"},           {"pic.png", "pic.png", "PNG"},
        {"my.dir/pic", "my.dir/pic.bmp", "BMP"}, {"pic.txt", "pic.txt", "BMP"},
    };
    // The dot in the directory's name must not count as an extension: "my.dir/pic" still gets
    // ".bmp" added.
    fs::create_directory(dir / "my.dir");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(savePicture(image, (dir / c.chosen).string()), std::nullopt);
        EXPECT_EQ(formatOfBytes(readFile(dir / c.written)), c.format);
    }
    // The cases write eight different names, so a leftover file would raise the count to nine.
    EXPECT_EQ(filesInDir().size(), std::size(cases)) << "no temporary file is left";
}

TEST_F(ImageSaveTest, UnwritableFormatsAreRefusedAndNothingIsWritten) {
    for (const char* chosen : {"pic.emf", "pic.WMF", "pic.gif", "pic.GIF"}) {
        SCOPED_TRACE(chosen);
        const auto warning = savePicture(image, (dir / chosen).string());
        ASSERT_TRUE(warning.has_value());
        EXPECT_NE(warning->find(chosen), std::string::npos);
        for (const char* format : {"*.jpg", "*.bmp", "*.ico", "*.png"}) {
            EXPECT_NE(warning->find(format), std::string::npos) << format;
        }
    }
    EXPECT_TRUE(filesInDir().empty());
}

// The file-type list offers only what can be written, PNG last and in "All".
TEST_F(ImageSaveTest, EveryTypeOfferedCanBeWritten) {
    const auto& filters = savePictureFilters();
    ASSERT_EQ(filters.size(), 6U);
    for (const auto& [description, patterns] : filters) {
        SCOPED_TRACE(description);
        std::size_t start = 0;
        while (start < patterns.size()) {
            // After the last pattern no semicolon is found and the end becomes the length. For
            // "*.jpg;*.bmp" the ends are 5 and 11, and the next start, 12, stops the loop.
            const std::size_t end = std::min(patterns.find(';', start), patterns.size());
            const std::string pattern = patterns.substr(start, end - start);
            ASSERT_EQ(pattern.rfind("*.", 0), 0U) << pattern;
            EXPECT_TRUE(pictureFormatOf("picture" + pattern.substr(1))) << pattern;
            EXPECT_NE(description.find(pattern), std::string::npos) << pattern;
            start = end + 1;
        }
    }
    EXPECT_EQ(filters.front().second, "*.jpeg;*.jpg;*.bmp;*.ico;*.png");
    EXPECT_EQ(filters.back().first, "PNG Image File (*.png)");
}

// A write cut short (here by a file-size limit, as a full disk would) reports the system's
// reason and leaves the earlier picture whole.
TEST_F(ImageSaveTest, AFailedWriteKeepsTheOldFileAndGivesTheReason) {
    const fs::path old = dir / "old.bmp";
    { std::ofstream(old, std::ios::binary) << "an earlier picture"; }
    std::string reason;
    {
        // The picture has 300 × 120 = 36000 pixels, far more than 4096 bytes even at one byte
        // each. The limit lives only in this block, so the checks below run outside it.
        const test::FileSizeLimit limit(4096);
        try {
            savePicture(image, old.string());
        } catch (const std::system_error& error) {
            // If nothing is thrown the reason stays empty and the comparison below fails.
            reason = error.what();
        }
    }
    EXPECT_EQ(reason, old.string() + ": File too large");
    EXPECT_EQ(readFile(old), "an earlier picture");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"old.bmp"});
}

} // namespace
} // namespace vortela
