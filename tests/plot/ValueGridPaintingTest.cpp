/*
 * Checks how a cell of the value grid is painted and how its text is fitted. Each painting case
 * prepares a RecordingCanvas, paints one cell and reads back the recorded FillRect and TextRect
 * calls. The centring and shortening helpers are then tested directly, with text widths that can
 * be worked out by hand.
 */
#include "plot/ValueGridPainting.h"

#include "PlotTestSupport.h"
#include "plot/Palette.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace vortela {
namespace {

using test::Call;
using test::Op;

constexpr toolkit::Colour GridColour{230, 230, 230};
constexpr toolkit::Colour GridText{10, 20, 30};

// The x of 118 follows from 6 recorded pixels a character: 100 + (50 - 2 - 12) / 2. Blanked text
// has width 0 and starts at 100 + 48 / 2 = 124, so a TextRect is expected even when nothing is
// written. Row 2 is blanked only for a selection of one, not for an empty one.
TEST(ValueGridPainting, SlotRowsAreMarkedAndTextIsCentred) {
    const toolkit::Rect cell{100, 20, 150, 40};
    const struct {
        const char* name;
        int row;
        int selectionCount;
        std::optional<toolkit::Colour> fill;
        const char* written;
        int x;
    } cases[] = {
        {"header", 0, 2, std::nullopt, "f'", 118},
        {"slot 1", 1, 1, palette::SlotColour1, "f'", 118},
        {"slot 2 with two elements", 2, 2, palette::SlotColour2, "f'", 118},
        {"row 2 with one element is blank", 2, 1, std::nullopt, "", 124},
        {"row 2 with none keeps its text", 2, 0, std::nullopt, "f'", 118},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::RecordingCanvas canvas;
        // Known grid colours are set first, so that the unfilled rows can be seen to keep them.
        canvas.brush = {GridColour, true};
        canvas.font.colour = GridText;
        paintValueGridCell(canvas, 3, c.row, cell, "f'", c.selectionCount);

        // The sizes are asserted because the checks below index the first element.
        const std::vector<Call> fills = canvas.callsOf(Op::FillRect);
        ASSERT_EQ(fills.size(), c.fill ? 1u : 0u);
        const std::vector<Call> texts = canvas.callsOf(Op::TextRect);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.written);
        EXPECT_EQ((toolkit::Point{texts[0].x1, texts[0].y1}), (toolkit::Point{c.x, 20}));
        EXPECT_EQ((toolkit::Point{texts[0].x2, texts[0].y2}), (toolkit::Point{150, 40}));
        if (c.fill) {
            EXPECT_EQ((toolkit::Rect{fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2}), cell);
            EXPECT_EQ(fills[0].brush.colour, *c.fill);
            EXPECT_EQ(texts[0].brush.colour, *c.fill);
            EXPECT_EQ(texts[0].font.colour, palette::Black);
        } else {
            EXPECT_EQ(texts[0].brush.colour, GridColour);
            EXPECT_EQ(texts[0].font.colour, GridText);
        }
    }
}

TEST(ValueGridPainting, CentringTruncatesTowardZero) {
    toolkit::RecordingCanvas canvas;
    // (21 - 2 - 60) / 2 is -20 when truncated, -21 when floored.
    EXPECT_EQ(centredTextX(canvas, {100, 0, 121, 20}, "Lambda (A)"), 80);
    // (50 - 2 - 6) / 2 = 21.
    EXPECT_EQ(centredTextX(canvas, {0, 0, 50, 20}, "K"), 21);
}

// Widths counted as 5 pixels a character (a UTF-8 sequence is one character).
int fivePixelsACharacter(const std::string& text) {
    int characters = 0;
    for (const char byte : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and add nothing, so the two bytes of an
        // accented letter count as one character.
        characters += (static_cast<unsigned char>(byte) & 0xC0) == 0x80 ? 0 : 1;
    }
    return 5 * characters;
}

TEST(ValueGridPainting, LabelsTooWideForTheirColumnAreShortened) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string expected;
    };
    // Width 50 holds ten characters: eight of the label, the ellipsis and the closing parenthesis.
    // At 60 a twelfth would fit, but it would be the blank before the ellipsis, so the result
    // stays at eleven. At 20 the opening parenthesis is cut away and the closing one goes with it.
    // The ellipsis is the least that remains.
    const Case cases[] = {
        {"fits as it is", "Cu (Sasaki)", 55, "Cu (Sasaki)"},
        {"the closing parenthesis stays", "Cu (Cromer-Liberman)", 50, "Cu (Crom\u2026)"},
        {"no blank before the ellipsis", "Cu (scan: a b.xdi)", 60, "Cu (scan:\u2026)"},
        {"too narrow for the parenthesis", "Cu (Henke)", 20, "Cu\u2026"},
        {"a plain symbol", "Cu", 5, "\u2026"},
        {"whole characters of a file name", "Se (scan: \u00E9t\u00E9.xdi)", 65,
         "Se (scan: \u00E9\u2026)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shortened = shortenedToWidth(c.text, c.width, fivePixelsACharacter);
        EXPECT_EQ(shortened, c.expected);
        EXPECT_LE(fivePixelsACharacter(shortened), std::max(c.width, 5));
    }
}

} // namespace
} // namespace vortela
