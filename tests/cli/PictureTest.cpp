// plot's pictures, made by the real vortela-cli (which starts vortela-cli-plot), against the
// window's own: the PNG pixel for pixel, the SVG and PDF parsed and probed.
#include "tests/app/AppFixture.h"
#include "tests/cli/RunProgram.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RasterComparison.h"

#include "plot/MainDiagram.h"
#include "plot/Palette.h"

#include <QColor>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace vortela::test {
namespace {

using PictureTest = AppTest;

QString colourName(toolkit::Colour colour) {
    return QColor(colour.r, colour.g, colour.b).name();
}

const fs::path XdiData = fs::path(VORTELA_XDI_DIR) / "data";
const std::string CopperScan = (XdiData / "cu_metal_rt.xdi").string();
const std::string CopperScanTitle =
    "Elements :Cu (Sasaki) (Blue) + Cu (scan: cu_metal_rt.xdi) (red)";

struct WindowCase {
    const char* name;
    std::vector<std::string> arguments;
    int dataSetItem;
    std::vector<int> elements;
    std::optional<std::pair<Real, Real>> range;
    std::optional<fs::path> scan; // compared with the one element in the window
};

TEST_F(PictureTest, PngIsTheWindowsPicturePixelForPixel) {
    const std::vector<WindowCase> cases = {
        {"two elements, Sasaki", {"Fe", "Cu"}, SasakiItem, {Fe, Cu}, std::nullopt, std::nullopt},
        {"one element, Brennan and Cowan",
         {"zn", "--data-set", "brennan-cowan"},
         BrennanCowanItem,
         {Zn},
         std::nullopt,
         std::nullopt},
        {"an energy range",
         {"Ni", "29", "--energy-range", "8000:9500"},
         SasakiItem,
         {Ni, Cu},
         std::pair<Real, Real>{8000, 9500},
         std::nullopt},
        {"a scan beside its element",
         {"Cu", "--scan", CopperScan},
         SasakiItem,
         {Cu},
         std::nullopt,
         CopperScan},
        {"a scan on Brennan and Cowan's table, zoomed",
         {"cu", "--scan", CopperScan, "--data-set", "brennan-cowan", "--energy-range", "8800:9300"},
         BrennanCowanItem,
         {Cu},
         std::pair<Real, Real>{8800, 9300},
         CopperScan},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"plot"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"--out", "picture.png"});
        const ProgramRun run = runProgram(VORTELA_CLI, arguments, dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");

        // The same picture in the window: its data set, its elements, Draw, and the range as
        // a zoom leaves it.
        program.reset();
        startShown();
        if (c.dataSetItem != SasakiItem) {
            chooseDataSet(c.dataSetItem);
        }
        for (int z : c.elements) {
            clickElement(z);
        }
        click(mainWindow().drawButton);
        if (c.scan) {
            ASSERT_TRUE(compareWithScan(*c.scan));
            EXPECT_EQ(state().Curves.slot(2).DataSetLabel, " (scan: cu_metal_rt.xdi)");
        }
        if (c.range) {
            state().Plot.EnergyMin = c.range->first;
            state().Plot.EnergyMax = c.range->second;
            mainWindow().drawDiagram();
        }
        const QImage window =
            mainWindow().diagramImage.picture().convertToFormat(QImage::Format_RGB32);
        const QImage picture = QImage(QString::fromStdString((dir / "picture.png").string()))
                                   .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(1008, 423));
        ASSERT_EQ(window.size(), picture.size());
        EXPECT_TRUE(window == picture);
        EXPECT_GT(countColour(picture, palette::Slot1Curve), 100);
    }
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(PictureTest, SizeAndUnwritableFiles) {
    ProgramRun run =
        runProgram(VORTELA_CLI, {"plot", "Fe", "--out", "small.png", "--size", "500x300"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(QImage(QString::fromStdString((dir / "small.png").string())).size(), QSize(500, 300));

    const std::string unwritable = (dir / "no-such-folder" / "a.png").string();
    run = runProgram(VORTELA_CLI, {"plot", "Fe", "--out", unwritable}, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(unwritable + ": cannot be written (", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// What a picture file holds as its parser reads it: its size in pixels, none when the file is
// not a whole picture of its format.
std::optional<QSize> parsedPictureSize(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".png") {
        QImage image;
        if (!image.load(QString::fromStdString(file.string()), "PNG")) {
            return std::nullopt;
        }
        return image.size();
    }
    if (extension == ".svg") {
        QFile svgFile(QString::fromStdString(file.string()));
        if (!svgFile.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        QXmlStreamReader svg(&svgFile);
        std::optional<QSize> size;
        while (!svg.atEnd()) {
            svg.readNext();
            if (svg.isStartElement() && svg.name() == QLatin1String("svg")) {
                // The view box in pixels, else the width and height when given in pixels.
                const QStringList box = svg.attributes().value("viewBox").toString().split(' ');
                if (box.size() == 4) {
                    size = QSize(box[2].toInt(), box[3].toInt());
                } else {
                    size = QSize(svg.attributes().value("width").toString().remove("px").toInt(),
                                 svg.attributes().value("height").toString().remove("px").toInt());
                }
            }
        }
        return svg.hasError() ? std::nullopt : size;
    }
    const ProgramRun info = runProgram("/usr/bin/pdfinfo", {file.string()}, file.parent_path());
    const auto sizeAt = info.out.find("Page size:");
    if (info.exitCode != 0 || sizeAt == std::string::npos) {
        return std::nullopt;
    }
    // "Page size:      756 x 317.25 pts": points at 72 to the inch, pixels at 96.
    std::istringstream text(info.out.substr(sizeAt + 10));
    double width = 0;
    double height = 0;
    std::string times;
    text >> width >> times >> height;
    return QSize(static_cast<int>(std::lround(width * 96 / 72)),
                 static_cast<int>(std::lround(height * 96 / 72)));
}

// The vector pictures of a scan beside its element parse whole and carry the window's title.
TEST_F(PictureTest, SvgAndPdfOfAScanHoldItsTitle) {
    for (const char* name : {"scan.svg", "scan.pdf"}) {
        SCOPED_TRACE(name);
        const ProgramRun run =
            runProgram(VORTELA_CLI, {"plot", "Cu", "--scan", CopperScan, "--out", name}, dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(parsedPictureSize(dir / name), QSize(1008, 423));
        const std::string text =
            fs::path(name).extension() == ".svg"
                ? readFile(dir / name)
                : runProgram("/usr/bin/pdftotext", {"-raw", name, "-"}, dir).out;
        EXPECT_NE(text.find(CopperScanTitle), std::string::npos) << text.substr(0, 2000);
    }
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A picture that cannot be written whole (here a file-size limit, as a full disk would) fails
// with the reason and leaves the earlier picture as it was, in every format, and no temporary
// file: the limit's signal has its default action, as under a shell's `ulimit -f`.
TEST_F(PictureTest, AFailedWriteKeepsTheOldPicture) {
    for (const char* name : {"old.png", "old.svg", "old.pdf"}) {
        SCOPED_TRACE(name);
        const fs::path folder = dir / (std::string(name) + ".d");
        fs::create_directories(folder);
        writeFile(folder / name, "an earlier picture");
        ProgramRun run;
        {
            const FileSizeLimit limit(4096, FileSizeLimit::Signal::AsFromAShell);
            run =
                runProgram(VORTELA_CLI,
                           {"plot", "Fe", "Cu", "--out", name, "--data", VORTELA_DATA_DIR}, folder);
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, std::string(name) + ": cannot be written (File too large)\n");
        EXPECT_EQ(readFile(folder / name), "an earlier picture");
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{name});
    }
}

// A picture the user made private stays private when a plot replaces it; a new one gets the
// mode of any new file.
TEST_F(PictureTest, AReplacedPictureKeepsItsPermissions) {
    writeFile(dir / "private.png", "an earlier picture");
    fs::permissions(dir / "private.png", fs::perms::owner_read | fs::perms::owner_write);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const char* name : {"private.png", "new.png"}) {
        const ProgramRun run =
            runProgram(VORTELA_CLI, {"plot", "Fe", "--out", name, "--data", VORTELA_DATA_DIR}, dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    EXPECT_EQ(fs::status(dir / "private.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir / "new.png").permissions(), static_cast<fs::perms>(0666 & ~mask));
    EXPECT_NE(readFile(dir / "private.png"), "an earlier picture");
}

// Two plots to one name at once: the file ends up as one of the two whole pictures, never a
// mix, in every format.
TEST_F(PictureTest, TwoPlotsToOneNameLeaveOneWholePicture) {
    const auto start = [&](const std::string& name, const std::string& size) {
        const std::vector<std::string> texts = {
            VORTELA_CLI, "plot", "Fe", "--out", name, "--size", size, "--data", VORTELA_DATA_DIR};
        std::vector<char*> argv;
        for (const std::string& text : texts) {
            argv.push_back(const_cast<char*>(text.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        pid_t child = 0;
        EXPECT_EQ(
            posix_spawn(&child, texts.front().c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return child;
    };
    const QSize first(640, 300);
    const QSize second(1008, 423);
    for (const char* name : {"both.png", "both.svg", "both.pdf"}) {
        // Writing in place mixed the two in about one round of five for PNG and two of
        // three for SVG: ten rounds meet that almost surely.
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            const pid_t one = start(name, "640x300");
            const pid_t other = start(name, "1008x423");
            int status = 0;
            waitpid(one, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            waitpid(other, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            const auto size = parsedPictureSize(dir / name);
            ASSERT_TRUE(size.has_value());
            EXPECT_TRUE(*size == first || *size == second)
                << size->width() << "x" << size->height();
        }
    }
    for (const std::string& file : filesIn(dir)) {
        EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
    }
}

TEST_F(PictureTest, SvgHoldsTheTitleAndBothCurves) {
    const ProgramRun run = runProgram(VORTELA_CLI, {"plot", "Fe", "Cu", "--out", "fecu.svg"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QFile file(QString::fromStdString((dir / "fecu.svg").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    const QString title = "Elements :Fe (Blue) + Cu (red) (Sasaki)";
    bool titleElement = false;
    bool titleText = false;
    std::map<QString, int> strokes; // drawing elements by stroke colour, inherited from groups
    std::map<QString, int> markers; // placed ellipses by stroke colour
    std::set<QString> placedMarkers;
    bool markerTwice = false;
    std::vector<QString> groupStroke{QString()};
    while (!svg.atEnd()) {
        svg.readNext();
        if (svg.isStartElement()) {
            const QString stroke = svg.attributes().value("stroke").toString();
            const QString inherited = stroke.isEmpty() ? groupStroke.back() : stroke;
            if (svg.name() == QLatin1String("g")) {
                groupStroke.push_back(inherited);
            } else if (svg.name() == QLatin1String("title")) {
                titleElement = titleElement || svg.readElementText() == title;
            } else if (svg.name() == QLatin1String("text")) {
                titleText = titleText || svg.readElementText().contains(title);
            } else if (svg.name() == QLatin1String("polyline") ||
                       svg.name() == QLatin1String("path") || svg.name() == QLatin1String("line")) {
                ++strokes[inherited.toLower()];
            } else if (svg.name() == QLatin1String("use")) {
                ++markers[inherited.toLower()];
                const QXmlStreamAttributes a = svg.attributes();
                const QString place = inherited + " " + a.value("xlink:href").toString() + " " +
                                      a.value("x").toString() + " " + a.value("y").toString();
                markerTwice = markerTwice || !placedMarkers.insert(place).second;
            }
        } else if (svg.isEndElement() && svg.name() == QLatin1String("g")) {
            groupStroke.pop_back();
        }
    }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_TRUE(titleElement);
    EXPECT_TRUE(titleText);
    EXPECT_GT(strokes[colourName(palette::Slot1Curve)], 100);
    EXPECT_GT(strokes[colourName(palette::Slot2Curve)], 100);
    EXPECT_GT(markers[colourName(palette::Slot1Curve)], 100);
    EXPECT_GT(markers[colourName(palette::Slot2Curve)], 100);
    EXPECT_FALSE(markerTwice) << "a marker is drawn twice at one place";
}

TEST_F(PictureTest, SvgIsCompactAndRasterisesToThePng) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::uintmax_t mostBytes;
        int strayedPerInked; // at most one strayed pixel per this many inked
    };
    // Points closer than a marker's reach are joined by plain lines, one or two pixels long
    // on the computed set's fine grid; the renderer places the joins of such short runs its
    // own way, so those pictures get a wider margin.
    const std::vector<Case> cases = {
        {"two elements, Sasaki", {"Fe", "Cu"}, 150 * 1024, 25},
        {"two long computed curves", {"U", "Au", "--data-set", "cromer-liberman"}, 400 * 1024, 15},
        {"an energy range", {"Ni", "29", "--energy-range", "8000:9500"}, 150 * 1024, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* out : {"picture.png", "picture.svg"}) {
            std::vector<std::string> arguments = {"plot"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            arguments.insert(arguments.end(), {"--out", out});
            const ProgramRun run = runProgram(VORTELA_CLI, arguments, dir);
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        const std::filesystem::path svgPath = dir / "picture.svg";
        const std::uintmax_t bytes = std::filesystem::file_size(svgPath);
        EXPECT_LE(bytes, c.mostBytes);
        std::ostringstream svg;
        svg << std::ifstream(svgPath, std::ios::binary).rdbuf();
        const QImage png(QString::fromStdString((dir / "picture.png").string()));
        const QImage raster = test::rasteriseSvg(svg.str());
        ASSERT_EQ(raster.size(), png.size());
        const test::RasterDifference difference = test::compareRasters(png, raster);
        EXPECT_GT(difference.inked, 1000);
        // Text is smoothed by the renderer and hinted its own way; everything else lies on
        // the bitmap's pixels.
        EXPECT_LE(difference.strayed, difference.inked / c.strayedPerInked);
    }
}

TEST_F(PictureTest, PdfRasterisesToTheDiagram) {
    const ProgramRun run = runProgram(VORTELA_CLI, {"plot", "Fe", "Cu", "--out", "fecu.pdf"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProgramRun raster = runProgram(
        "/usr/bin/pdftoppm", {"-r", "96", "-png", "-singlefile", "fecu.pdf", "fecu"}, dir);
    ASSERT_EQ(raster.exitCode, 0) << raster.err;
    const QImage page = QImage(QString::fromStdString((dir / "fecu.png").string()))
                            .convertToFormat(QImage::Format_RGB32);
    EXPECT_NEAR(page.width(), 1008, 2);
    EXPECT_NEAR(page.height(), 423, 2);
    // Curves in both slot colours, give or take the rasteriser's smoothing.
    const auto near = [&](toolkit::Colour colour) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                count += std::abs(c.red() - colour.r) + std::abs(c.green() - colour.g) +
                                     std::abs(c.blue() - colour.b) <
                                 90
                             ? 1
                             : 0;
            }
        }
        return count;
    };
    EXPECT_GT(near(palette::Slot1Curve), 100);
    EXPECT_GT(near(palette::Slot2Curve), 100);
    // White background with the black frame at the top-left corner.
    EXPECT_EQ(pixelColour(page, page.width() / 2, page.height() - 30), palette::White);
    const ProgramRun text = runProgram("/usr/bin/pdftotext", {"fecu.pdf", "-"}, dir);
    EXPECT_NE(text.out.find("Elements :Fe (Blue) + Cu (red) (Sasaki)"), std::string::npos)
        << text.out;
}

} // namespace
} // namespace vortela::test
