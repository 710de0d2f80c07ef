#pragma once

#include "app/MainWindowTexts.h"
#include "app/Program.h"
#include "app/ScanColumnsDialog.h"
#include "data/Elements.h"
#include "tests/support/FactorFileFixture.h"
#include "toolkit/controls/MainMenu.h"
#include "toolkit/services/FileDialogs.h"
#include "toolkit/services/Messages.h"
#include "toolkit/services/Settings.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vortela::test {

namespace fs = std::filesystem;

inline constexpr int Li = 3;
inline constexpr int Fe = 26;
inline constexpr int Ni = 28;
inline constexpr int Cu = 29;
inline constexpr int Zn = 30;

inline constexpr int BrennanCowanItem = 0;
inline constexpr int SasakiItem = 1;

/// One point of a hand-made factor file: energy, f', f''.
using Point = FixturePoint;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline toolkit::Colour pixelColour(const QImage& image, int x, int y) {
    const QColor colour = image.pixelColor(x, y);
    return toolkit::Colour{static_cast<std::uint8_t>(colour.red()),
                           static_cast<std::uint8_t>(colour.green()),
                           static_cast<std::uint8_t>(colour.blue())};
}

/// How many pixels of the rectangle [left, right) × [top, bottom) have exactly this colour.
inline int countColour(const QImage& image, toolkit::Colour colour, int left, int top, int right,
                       int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            count += pixelColour(image, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

inline int countColour(const QImage& image, toolkit::Colour colour) {
    return countColour(image, colour, 0, 0, image.width(), image.height());
}

/// The darkest channel value met in the rectangle: text in black goes near 0, text in the
/// unavailable grey stays near 128, an empty cell shows only its background.
inline int darkestChannel(const QImage& image, const toolkit::Rect& rect) {
    int darkest = 255;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const QColor colour = image.pixelColor(x, y);
            darkest = std::min({darkest, colour.red(), colour.green(), colour.blue()});
        }
    }
    return darkest;
}

inline bool allWhite(const QImage& image) {
    return countColour(image, toolkit::Colour{255, 255, 255}) == image.width() * image.height();
}

/// The data files the build makes, which every test's working directory holds.
inline constexpr std::array<const char*, 6> DataFiles = {"brcow.an", "sasaki.an", "wedges.txt",
                                                         "henke.an", "crolib.an", "chantler.an"};

/// A fresh working directory with copies of the built data files, and the program started
/// on it. Messages are captured for the whole life of the program, so no modal box opens.
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        EXPECT_TRUE(workDir_.isValid());
        dir = fs::path(workDir_.path().toStdString());
        for (const char* name : DataFiles) {
            fs::copy_file(fs::path(VORTELA_DATA_DIR) / name, dir / name);
        }
        // Each test starts as a first run, with settings of its own.
        settings_ = std::make_unique<toolkit::SettingsFolderOverride>((dir / "config").string());
        toolkit::forgetFileDialogFolder();
    }

    ~AppTest() override {
        // The windows go before the directory and the captured messages.
        program.reset();
    }

    /// Builds the program on the working directory, as the program's start does.
    Program& start() {
        program = std::make_unique<Program>(dir.string());
        return *program;
    }

    /// Starts the program and shows the main window as the program does, waiting until it is
    /// the active window (its activation sets the unavailable elements).
    Program& startShown() {
        start();
        showMain();
        return *program;
    }

    void showMain() {
        mainWindow().show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(mainWindow().window.widget()));
    }

    MainWindow& mainWindow() { return program->mainWindow; }
    ProgramState& state() { return program->state; }

    QWidget* topLevel() const { return program->mainWindow.window.widget()->window(); }
    QWindow* windowHandle() const { return topLevel()->windowHandle(); }
    /// A point of a control's widget in the coordinates of the main window's native window,
    /// where the window system's mouse events arrive.
    QPoint inWindow(const QWidget* widget, QPoint point) const {
        return widget->mapTo(topLevel(), point);
    }

    // The element column, clicked as a user would: scrolled with its scroll bar until the
    // element's row is in view, then clicked in the middle of the row.
    QPoint elementRowCentre(int atomicNumber) {
        toolkit::StringGrid& grid = mainWindow().elementColumn;
        auto* view = static_cast<QAbstractScrollArea*>(grid.widget());
        const int row = atomicNumber - 1;
        if (row < grid.topRow() || row >= grid.topRow() + 14) {
            view->verticalScrollBar()->setValue(row);
        }
        const toolkit::Rect cell = grid.cellRect(0, row);
        return inWindow(view->viewport(),
                        QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    }
    void clickElement(int atomicNumber, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(windowHandle(), button, {}, elementRowCentre(atomicNumber));
    }
    void doubleClickElement(int atomicNumber) {
        QTest::mouseDClick(windowHandle(), Qt::LeftButton, {}, elementRowCentre(atomicNumber));
    }
    void clickElements(std::initializer_list<int> atomicNumbers) {
        for (int z : atomicNumbers) {
            clickElement(z);
        }
    }

    /// The element column as painted now, and the rectangle of an element's cell in it.
    QImage elementColumnImage() { return mainWindow().elementColumn.render(); }
    toolkit::Rect elementCell(int atomicNumber) {
        elementRowCentre(atomicNumber); // scrolls it into view
        return mainWindow().elementColumn.cellRect(0, atomicNumber - 1);
    }

    void chooseDataSet(int item) {
        auto* button = mainWindow().dataSetChoice.widget()->findChildren<QRadioButton*>().at(item);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect target =
            button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button);
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, inWindow(button, target.center()));
    }

    void click(toolkit::PushButton& button) {
        ASSERT_TRUE(button.widget()->isVisible());
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {},
                          inWindow(button.widget(), button.widget()->rect().center()));
    }

    /// Selects the elements in the column and presses "Draw".
    void selectAndDraw(std::initializer_list<int> atomicNumbers) {
        clickElements(atomicNumbers);
        click(mainWindow().drawButton);
    }

    /// Types the text into an edit box and presses Enter.
    void typeAndEnter(toolkit::EditBox& box, const std::string& text) {
        box.setText("");
        QTest::keyClicks(box.widget(), QString::fromStdString(text));
        QTest::keyClick(box.widget(), Qt::Key_Return);
    }

    // The mouse over the diagram, in image pixels.
    QPoint onImage(int x, int y) {
        return inWindow(mainWindow().diagramImage.widget(), QPoint(x, y));
    }
    void dragOnImage(Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mouseMove(windowHandle(), onImage(from.x(), from.y()));
        QTest::mousePress(windowHandle(), button, {}, onImage(from.x(), from.y()));
        QTest::mouseMove(windowHandle(), onImage((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(windowHandle(), onImage(to.x(), to.y()));
        QTest::mouseRelease(windowHandle(), button, {}, onImage(to.x(), to.y()));
    }
    void moveOnImage(int x, int y) { QTest::mouseMove(windowHandle(), onImage(x, y)); }

    bool triggerMenu(const std::string& caption) {
        return mainWindow().window.menu().trigger(caption);
    }

    /// Data set > Compare with > Scan file..., the file dialog answering with path; the
    /// dialog's request is kept in scanDialogRequest.
    bool compareWithScan(const fs::path& path) {
        const toolkit::OpenFileDialogOverride dialog(
            [&](const toolkit::OpenFileRequest& request) -> std::optional<std::string> {
                scanDialogRequest = request;
                return path.string();
            });
        return mainWindow().window.menu().triggerPath(
            {"&Data set", "Compare &with", "Scan &file..."});
    }

    std::vector<std::string> gridRow(const toolkit::StringGrid& grid, int row) const {
        std::vector<std::string> cells;
        for (int col = 0; col < grid.colCount(); ++col) {
            cells.push_back(grid.cell(col, row));
        }
        return cells;
    }

    /// Answers the "Scan columns" dialog with answer once it shows, while a handler waits for
    /// it; scanColumnsShown tells whether it showed.
    void answerScanColumns(ScanColumnsDialog& dialog,
                           std::function<void(ScanColumnsDialog&)> answer, int triesLeft = 200) {
        scanColumnsShown = false;
        // Bound to the dialog's widget, the wait ends with the program.
        QTimer::singleShot(triesLeft == 200 ? 0 : 10, dialog.window.widget(),
                           [this, &dialog, answer, triesLeft] {
                               if (dialog.window.widget()->isVisible()) {
                                   scanColumnsShown = true;
                                   answer(dialog);
                               } else if (triesLeft > 0) {
                                   answerScanColumns(dialog, answer, triesLeft - 1);
                               }
                           });
    }
    /// Presses a button of a dialog, as the user would.
    static void press(toolkit::PushButton& button) {
        QTest::mouseClick(button.widget(), Qt::LeftButton);
    }

    /// Every cell of a value grid's three rows shows: no scroll bar, each cell inside the grid's
    /// viewport and wide enough for its text, and the grid inside its panel.
    static void expectWholeValueGrid(const toolkit::StringGrid& grid, const toolkit::Panel& panel,
                                     const std::string& name) {
        SCOPED_TRACE(name);
        auto* view = static_cast<QAbstractScrollArea*>(grid.widget());
        // The scroll bars come and go once the window's events are handled, as the user sees.
        QApplication::processEvents();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        const QWidget* viewport = view->viewport();
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                const toolkit::Rect cell = grid.cellRect(col, row);
                const std::string& text = grid.cell(col, row);
                SCOPED_TRACE("cell " + std::to_string(col) + ", " + std::to_string(row) + ": " +
                             text);
                EXPECT_GT(cell.width(), 0);
                EXPECT_GE(cell.left, 0);
                EXPECT_GE(cell.top, 0);
                EXPECT_LE(cell.right, viewport->width());
                // All of row 2 but its last pixel row, which the grid's 65 pixels have always
                // left under its border; its text stands at the cell's top.
                EXPECT_LE(cell.bottom, viewport->height() + 1);
                EXPECT_LE(grid.textWidth(text) + 2, cell.width());
            }
        }
        EXPECT_GE(grid.left(), 3);
        EXPECT_LE(grid.left() + grid.width(), panel.width() - 3);
    }

    /// Copper drawn alone (the query grid still empty), then compared with two other data sets
    /// and with a scan whose name is long, the mouse over the diagram and an energy typed each
    /// time: both value grids show every value.
    void expectComparisonsInView() {
        MainWindow& w = mainWindow();
        selectAndDraw({Cu});
        expectWholeValueGrid(w.queryGrid, w.queryPanel, "the empty query grid");
        moveOnImage(520, 200);
        expectWholeValueGrid(w.readoutGrid, w.readoutPanel, "one element's readout");
        const fs::path longScan = dir / "copper_foil_transmission_at_room_temperature.xdi";
        fs::copy_file(fs::path(VORTELA_XDI_DIR) / "data" / "cu_metal_rt.xdi", longScan);
        const struct {
            const char* name;
            std::vector<std::string> menuPath;
        } comparisons[] = {
            {"Cromer-Liberman", {"&Data set", "Compare &with", "&Cromer-Liberman"}},
            {"Brennan and Cowan", {"&Data set", "Compare &with", "&Brennan and Cowan"}},
            {"a scan", {}},
        };
        for (const auto& c : comparisons) {
            SCOPED_TRACE(c.name);
            w.onDeleteSelection();
            clickElement(Cu);
            if (c.menuPath.empty()) {
                ASSERT_TRUE(compareWithScan(longScan));
            } else {
                ASSERT_TRUE(w.window.menu().triggerPath(c.menuPath));
            }
            ASSERT_EQ(state().selection.SelectionCount, 2);
            // The mouse where both curves have points, the scan's included.
            moveOnImage(program->diagram.Mapping.worldToPixelF1(8990, 0).x, 200);
            typeAndEnter(w.energyBox, "8990");
            for (const toolkit::StringGrid* grid : {&w.readoutGrid, &w.queryGrid}) {
                EXPECT_EQ(grid->cell(0, 1).rfind("Cu (Sasaki", 0), 0u) << grid->cell(0, 1);
                EXPECT_EQ(grid->cell(0, 2).rfind("Cu (", 0), 0u) << grid->cell(0, 2);
                EXPECT_NE(grid->cell(4, 2), "");
            }
            expectWholeValueGrid(w.readoutGrid, w.readoutPanel, "readout");
            expectWholeValueGrid(w.queryGrid, w.queryPanel, "query");
        }
        EXPECT_TRUE(messages.warnings.empty()) << messages.warnings.front();
        EXPECT_TRUE(messages.errors.empty());
    }

    bool scanColumnsShown = false;
    toolkit::CapturedMessages messages;
    toolkit::OpenFileRequest scanDialogRequest;
    fs::path dir;
    std::unique_ptr<Program> program;

private:
    QTemporaryDir workDir_;
    std::unique_ptr<toolkit::SettingsFolderOverride> settings_;
};

} // namespace vortela::test
