"""Every text shows whole: the notices, the About text and the grids' "Lambda (A)".

Each line is probed where its last glyph must end: from where the line's text starts (found on
a line without leading blanks), a line as wide as the face draws it (the widths below, in pixels
at 11 pixels in the windows' face, from `vortela-face-widths --all`) must have ink in its last
pixels, and a line cut off by its control would have none there.
"""

import unittest

import harness
from drawing import fe_and_cu
from harness import READOUT_GRID, RESULT_GRID, key

# The notice (noticeMemo at 8, 5, 249 x 140) and the query notice (queryNotice at 672 + 2, 112,
# 328 x 97):
# line number, width of the line with its leading blanks.
# Boxes three pixels inside each memo's outline, clear of its frame.
NOTICE = (8 + 3, 5 + 3, 249 - 6, 140 - 6)
# Lines 5 and 6 (and the About text's line 6) end in a comma whose ink lies mostly below the
# probe's band: the width there is taken one pixel short of the line's.
NOTICE_LINES = {1: 183, 2: 213, 3: 189, 4: 166, 5: 155, 6: 158, 7: 193, 8: 171, 9: 201, 10: 162}
NOTICE_START_LINE = 3  # "Five sets of data ..." has no leading blank
QUERY_NOTICE = (672 + 2 + 3, 112 + 3, 328 - 6, 97 - 6)
QUERY_NOTICE_LINES = {1: 214, 2: 259, 4: 143, 5: 274, 6: 270}
QUERY_NOTICE_START_LINE = 5
ABOUT_MEMO = (8 + 3, 8 + 3, 265 - 6, 121 - 6)
ABOUT_LINES = {1: 134, 3: 208, 4: 145, 5: 216, 6: 184, 7: 180, 8: 225}  # 6 ends in a comma
ABOUT_START_LINE = 3
LINE_SPACING = 13  # the memos' line pitch at 11 pixels
# "Lambda (A)" in the third column of the value grids' header row.
LAMBDA_WIDTH = 47


def ink_columns(image, box):
    """The columns of the box that hold a dark pixel."""
    x0, y0, width, height = box
    return [x for x in range(x0, x0 + width)
            if any(harness.dark(image.pixel(x, y)) for y in range(y0, y0 + height))]


def first_ink_row(image):
    for y in range(image.height):
        if any(harness.dark(image.pixel(x, y)) for x in range(image.width)):
            return y
    raise AssertionError("no text at all")


def check_memo(testcase, image, lines, start_line):
    """Each line's ink must end where the whole line ends. Line bands are taken from the top of
    the first line's capitals, 8 rows high, clear of the descenders of the line above."""
    top = first_ink_row(image)
    band = lambda n: (0, top + (n - 1) * LINE_SPACING, image.width, 8)
    start = ink_columns(image, band(start_line))[0]
    for number, width in lines.items():
        with testcase.subTest(line=number):
            columns = ink_columns(image, band(number))
            testcase.assertTrue(columns, "ink on the line")
            end = start + width
            testcase.assertGreaterEqual(columns[-1], end - 4, "the line's last glyph shows")
            testcase.assertLess(end, image.width, "the line ends inside its control")


def check_lambda_header(testcase, image, symbol_column_width):
    """The third header cell, after the frame, column 0 and column 1 with their lines."""
    left = harness.GRID_FRAME + symbol_column_width + 1 + 50 + 1
    columns = ink_columns(image, (left, harness.GRID_FRAME, 50, 20))
    testcase.assertTrue(columns, "a header in the cell")
    testcase.assertGreaterEqual(columns[-1] - columns[0] + 1, LAMBDA_WIDTH - 3,
                                "all of \"Lambda (A)\"")
    testcase.assertGreater(columns[0], left, "a free pixel before it")
    testcase.assertLess(columns[-1], left + 49, "a free pixel after it")


class TextsTest(unittest.TestCase):
    def test_notices_about_and_grid_headers_show_whole(self):
        with fe_and_cu("texts") as (scenario, main):
            check_memo(self, main.shot(NOTICE), NOTICE_LINES, NOTICE_START_LINE)
            check_memo(self, main.shot(QUERY_NOTICE), QUERY_NOTICE_LINES,
                       QUERY_NOTICE_START_LINE)
            # The readout grid's headers are written at start, its column 0 then 20 wide.
            check_lambda_header(self, main.shot(READOUT_GRID), 20)
            main.type_into("energyBox", "8000")
            harness.wait_until(
                lambda: main.shot(RESULT_GRID).count_where(harness.dark, (1, 21, 238, 20)) > 40,
                what="values in the result grid")
            check_lambda_header(self, main.shot(RESULT_GRID), 30)
            harness.save_output(main.window.screenshot(), "texts_main.png")

            main.window.focus()
            key("alt+a")
            about = main.program.wait_window("About VORTELA")
            x, y, _, _ = about.geometry()
            harness.wait_until(
                lambda: harness.screenshot((x + ABOUT_MEMO[0], y + ABOUT_MEMO[1], ABOUT_MEMO[2],
                                            ABOUT_MEMO[3])).count_where(harness.dark) > 100,
                what="the About text")
            memo = harness.screenshot((x + ABOUT_MEMO[0], y + ABOUT_MEMO[1], ABOUT_MEMO[2],
                                       ABOUT_MEMO[3]))
            harness.save_output(about.screenshot(), "texts_about.png")
            check_memo(self, memo, ABOUT_LINES, ABOUT_START_LINE)
            # Escape closes it.
            about.focus()
            key("Escape")
            main.program.wait_closed(about)


if __name__ == "__main__":
    unittest.main()
