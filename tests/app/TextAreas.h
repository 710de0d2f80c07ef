#pragma once

// Every fixed text of the three windows, and the widest values the grids can show, each with
// the room its control gives it. Shared by the fit test and by vortela-face-widths, which
// measures the same texts in other faces.

#include "app/MainWindowTexts.h"
#include "app/Program.h"
#include "data/Elements.h"
#include "data/NumberText.h"
#include "plot/MainDiagram.h"
#include "plot/ValueGrid.h"
#include "toolkit/canvas/Fonts.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vortela::test {

/// A text and the room for it: its font and the widest it may be in pixels; for line n
/// (from 1) of a memo also the height it must end within, and the pitch the memo's layout
/// gives its lines beyond the font's own line spacing (0 for single lines).
struct TextArea {
    std::string where;
    std::string text;
    QFont font;
    int width;
    int lineNumber = 0;
    int heightRoom = 0;
    int extraLinePitch = 0;
};

/// Where the line of a memo ends, from the memo's top margin, in the given font.
inline int lineBottomIn(const QFont& font, const TextArea& area) {
    return area.lineNumber * (QFontMetrics(font).lineSpacing() + area.extraLinePitch);
}

/// The text's width in pixels as the toolkit draws it.
inline int textWidthIn(const QFont& font, const std::string& text) {
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}

/// A memo's lines, trailing blanks aside: each starts after the document margin and must end
/// inside the viewport; the lines must also stand one below the other inside it.
inline void addMemoLines(std::vector<TextArea>& areas, const std::string& where,
                         const toolkit::Memo& memo) {
    const std::vector<std::string>& lines = memo.lines();
    const auto* edit = static_cast<const QPlainTextEdit*>(memo.widget());
    const int margin = static_cast<int>(edit->document()->documentMargin());
    const int width = edit->viewport()->width() - margin;
    const QTextBlock first = edit->document()->firstBlock();
    const int pitch = static_cast<int>(
        std::ceil(edit->document()->documentLayout()->blockBoundingRect(first).height()));
    const int extraPitch = pitch - QFontMetrics(edit->font()).lineSpacing();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string text = lines[index];
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.empty()) {
            continue;
        }
        areas.push_back({where + " line " + std::to_string(index + 1), text, edit->font(), width,
                         static_cast<int>(index + 1), edit->viewport()->height() - margin,
                         extraPitch});
    }
}

/// A label grows to its text from its left edge; it must end before `right`.
inline void addLabel(std::vector<TextArea>& areas, const std::string& where,
                     const toolkit::Label& label, int right) {
    areas.push_back({where, label.text(), label.widget()->font(), right - label.left()});
}

/// A panel's inner right edge in its own coordinates, inside border and bevel.
inline int innerRight(const toolkit::Panel& panel) {
    return panel.widget()->contentsRect().right() + 1;
}

inline void addButton(std::vector<TextArea>& areas, const std::string& where,
                      const toolkit::PushButton& button) {
    const QWidget* widget = button.widget();
    const int margin = widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
    areas.push_back({where, button.caption(), widget->font(), widget->width() - margin});
}

inline void addRadioGroup(std::vector<TextArea>& areas, const toolkit::RadioGroup& group) {
    const auto* box = static_cast<const QGroupBox*>(group.widget());
    // The caption sits in the frame's top line, inset on both sides.
    areas.push_back(
        {"radio group caption", box->title().toStdString(), box->font(), box->width() - 2 * 8});
    for (const QRadioButton* button : box->findChildren<QRadioButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        areas.push_back(
            {"radio item", button->text().toStdString(), button->font(),
             std::min(contents.right() + 1, box->contentsRect().right() + 1 - button->x()) -
                 contents.left()});
    }
}

/// A grid cell's text is centred in the cell with one pixel kept free on either side.
inline void addCell(std::vector<TextArea>& areas, const std::string& where,
                    const toolkit::StringGrid& grid, int colWidth, const std::string& text) {
    // Measured as the grid draws it: smoothed, with its primes set clear of an f.
    areas.push_back({where, toolkit::withPrimesClearOfF(QString::fromStdString(text)).toStdString(),
                     toolkit::makeQFont(grid.font(), toolkit::ScreenDotsPerInch,
                                        toolkit::TextRendering::Smooth),
                     colWidth - 2});
}

/// The headers and the widest values of a value grid (readout or query).
inline void addValueGrid(std::vector<TextArea>& areas, const std::string& where,
                         const toolkit::StringGrid& grid, int symbolWidth, int valueWidth,
                         int energyDecimals) {
    const auto& headers = valueGridHeaders();
    addCell(areas, where + " header", grid, symbolWidth, headers[0]);
    for (std::size_t col = 1; col < headers.size(); ++col) {
        addCell(areas, where + " header", grid, valueWidth, headers[col]);
    }
    for (int z = 1; z <= ElementCount; ++z) {
        addCell(areas, where + " symbol", grid, symbolWidth, spellSymbol(elementSymbol(z)));
    }
    addCell(areas, where + " energy", grid, valueWidth, formatFixed(39999.99, 7, energyDecimals));
    addCell(areas, where + " wavelength", grid, valueWidth, formatFixed(12398.0 / 4000.0, 8, 4));
    addCell(areas, where + " f'", grid, valueWidth, formatFixed(-25.123, 7, 3));
    addCell(areas, where + " f\"", grid, valueWidth, formatFixed(-25.123, 7, 3));
}

/// Everything the user reads in the three windows of a started program.
inline std::vector<TextArea> windowTexts(Program& program) {
    std::vector<TextArea> areas;
    MainWindow& main = program.mainWindow;
    addMemoLines(areas, "noticeMemo", main.noticeMemo);
    addRadioGroup(areas, main.dataSetChoice);
    addButton(areas, "Del. Selection", main.deleteSelectionButton);
    addButton(areas, "Draw", main.drawButton);
    addButton(areas, "Display Differences", main.displayDifferencesButton);
    for (int z = 1; z <= ElementCount; ++z) {
        addCell(areas, "element column", main.elementColumn, main.elementColumn.colWidth(0),
                spellSymbol(elementSymbol(z)));
    }
    addLabel(areas, "Mouse position label", main.mousePositionLabel, innerRight(main.readoutPanel));
    addValueGrid(areas, "readout grid", main.readoutGrid, 30, 50, 1);
    addLabel(areas, "edge panel label", main.edgePanelLabel, innerRight(main.edgePanel));
    for (std::size_t col = 0; col < EdgeGridHeaders.size(); ++col) {
        addCell(areas, "edge grid header", main.edgeGrid, col == 0 ? 30 : 47, EdgeGridHeaders[col]);
    }
    addCell(areas, "edge grid energy", main.edgeGrid, 47, formatFixed(115606.0, 8, 1));
    addLabel(areas, "Enter a value of", main.enterValueLabel, main.lambdaLabel.left());
    addLabel(areas, "lambda caption", main.lambdaLabel, main.wavelengthBox.left());
    addLabel(areas, "angstrom caption", main.angstromLabel, main.orEnergyLabel.left());
    addLabel(areas, "or energy:", main.orEnergyLabel, main.energyBox.left());
    addLabel(areas, "Ev.", main.electronVoltLabel, innerRight(main.queryPanel));
    addValueGrid(areas, "query grid", main.queryGrid, 30, 50, 2);
    addMemoLines(areas, "queryNotice", main.queryNotice);
    areas.push_back(
        {"help line", ZoomHelpText, main.helpBar.widget()->font(), main.helpBar.width() - 4});

    addMemoLines(areas, "About memo", program.aboutWindow.aboutMemo);
    addButton(areas, "About OK", program.aboutWindow.okButton);
    addButton(areas, "Differences Cancel", program.differencesWindow.cancelButton);
    return areas;
}

} // namespace vortela::test
