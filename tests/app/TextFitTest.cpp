// Every text of the three windows fits the room its control gives it, in the face that stands
// in for the windows' font.
#include "tests/app/AppFixture.h"
#include "tests/app/TextAreas.h"

#include "app/PlannerWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace vortela::test {
namespace {

class TextFitTest : public AppTest {};

TEST_F(TextFitTest, EveryTextFitsItsControl) {
    startShown();
    // The panels that appear with the first drawing, laid out as they will be.
    mainWindow().queryPanel.setVisible(true);
    mainWindow().helpBar.setVisible(true);
    program->aboutWindow.window.show();
    QApplication::processEvents();

    const std::vector<TextArea> areas = windowTexts(*program);
    ASSERT_GT(areas.size(), 100U);
    for (const TextArea& area : areas) {
        SCOPED_TRACE(area.where + ": \"" + area.text + "\" in " + area.font.family().toStdString());
        EXPECT_LE(textWidthIn(area.font, area.text), area.width);
        if (area.lineNumber > 0) {
            EXPECT_LE(lineBottomIn(area.font, area), area.heightRoom) << "the line's bottom";
        }
    }
}

/// Whether a pixel is ink: clearly darker than the background it is drawn on.
bool isInk(const QImage& image, int x, int y, int background) {
    return qGray(image.pixel(x, y)) < background - 64;
}

/// The runs of columns holding ink within [left, right) × [top, bottom), left to right, as
/// (first, last) pairs.
std::vector<std::pair<int, int>> inkColumnRuns(const QImage& image, const toolkit::Rect& area) {
    const int background = qGray(image.pixel(area.left + 1, area.top + 1));
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = area.left; x < area.right; ++x) {
        bool ink = false;
        for (int y = area.top; y < area.bottom && !ink; ++y) {
            ink = isInk(image, x, y, background);
        }
        if (ink && !inRun) {
            runs.emplace_back(x, x);
        }
        if (ink) {
            runs.back().second = x;
        }
        inRun = ink;
    }
    return runs;
}

// The headers f' and f'' are told apart at a glance: the prime's pixels stand clear of the f's,
// with a blank column between them, in the value grids and in the planner's table.
TEST_F(TextFitTest, ThePrimesOfTheFactorHeadersStandClearOfTheF) {
    startShown();
    PlannerWindow& planner = program->plannerWindow;
    selectAndDraw({Fe});
    typeAndEnter(mainWindow().energyBox, "8000"); // the query grid's headers come with a value
    ASSERT_TRUE(triggerMenu(PlanWavelengthsCaption));
    QApplication::processEvents();
    struct Header {
        std::string name;
        const toolkit::StringGrid* grid;
        int col;
        int strokes; // f and its primes
    };
    const Header headers[] = {
        {"readout f'", &mainWindow().readoutGrid, 3, 2},
        {"readout f\"", &mainWindow().readoutGrid, 4, 2},
        {"query f'", &mainWindow().queryGrid, 3, 2},
        {"query f\"", &mainWindow().queryGrid, 4, 2},
        {"planner f'", &planner.planGrid, 3, 2},
        {"planner f''", &planner.planGrid, 4, 3},
    };
    for (const Header& header : headers) {
        SCOPED_TRACE(header.name + ": \"" + header.grid->cell(header.col, 0) + "\"");
        const QImage image = header.grid->render();
        const auto runs = inkColumnRuns(image, header.grid->cellRect(header.col, 0));
        ASSERT_GE(runs.size(), 2u) << "the prime touches the f";
        // The f is the first run; everything after it is primes, each a narrow stroke.
        for (std::size_t k = 1; k < runs.size(); ++k) {
            EXPECT_LE(runs[k].second - runs[k].first, 2) << "stroke " << k;
        }
        EXPECT_LE(static_cast<int>(runs.size()), header.strokes);
    }
}

// Words stay words: every blank between two words of a control's text shows as at least two
// columns of background in the control's own font.
TEST_F(TextFitTest, WordSpacesAreAtLeastTwoPixelsWide) {
    startShown();
    QApplication::processEvents();
    const std::vector<TextArea> areas = windowTexts(*program);
    int spaces = 0;
    for (const TextArea& area : areas) {
        const QString text = QString::fromStdString(area.text);
        if (!text.contains(QLatin1Char(' ')) || area.where.find("grid") != std::string::npos) {
            continue; // grids hold numbers padded with blanks, not words
        }
        SCOPED_TRACE(area.where + ": \"" + area.text + "\"");
        const QFontMetrics metrics(area.font);
        constexpr int Margin = 4;
        QImage image(metrics.horizontalAdvance(text) + 2 * Margin, metrics.height(),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(area.font);
            painter.setPen(Qt::black);
            painter.drawText(Margin, metrics.ascent(), text);
        }
        for (qsizetype at = 1; at + 1 < text.size(); ++at) {
            if (text[at] != QLatin1Char(' ') || text[at - 1] == QLatin1Char(' ') ||
                text[at + 1] == QLatin1Char(' ')) {
                continue; // a single blank between two words
            }
            // The blank columns around the space's own place.
            const int start = Margin + metrics.horizontalAdvance(text.left(at));
            const auto blank = [&](int x) {
                for (int y = 0; y < image.height(); ++y) {
                    if (isInk(image, x, y, 255)) {
                        return false;
                    }
                }
                return true;
            };
            int left = start;
            while (left > 0 && blank(left - 1)) {
                --left;
            }
            int right = start;
            while (right < image.width() && blank(right)) {
                ++right;
            }
            EXPECT_GE(right - left, 2)
                << "the blank after \"" << text.left(at).toStdString() << "\"";
            ++spaces;
        }
    }
    EXPECT_GT(spaces, 50);
}

} // namespace
} // namespace vortela::test
