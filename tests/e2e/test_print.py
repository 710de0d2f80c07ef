"""Printing to a real CUPS queue with a virtual PDF printer, which run.sh sets up."""

import unittest

import harness
import printing
from drawing import fe_and_cu
from harness import BLUE, RED

# The printed diagram's frame in printer dots: the rectangle (117, 117) to (3294, 2340), its
# right and bottom edges excluded, drawn with a pen 4 dots wide that lies inside it.
FRAME_LINES = {"left": 117 + 1.5, "top": 117 + 1.5, "right": 3293 - 1.5, "bottom": 2339 - 1.5}
TOLERANCE = 4  # dots


def frame_lines(page):
    """The dark lines found within 30 dots of each edge of the frame: {edge: [columns or
    rows]}."""
    def near(edge):
        return round(FRAME_LINES[edge]) - 30, round(FRAME_LINES[edge]) + 30
    return {
        "left": page.lines("column", *near("left"), span=(300, 2200)),
        "right": page.lines("column", *near("right"), span=(300, 2200)),
        "top": page.lines("row", *near("top"), span=(300, 3200)),
        "bottom": page.lines("row", *near("bottom"), span=(300, 3200)),
    }


class PrintTest(unittest.TestCase):
    def setUp(self):
        if not printing.queue_ready():
            self.fail(f"{printing.QUEUE} is not the default printer: run this scenario "
                      f"through tests/e2e/run.sh")

    def print_one(self, action, name):
        """Runs action, which prints, and returns the rasterised page of the job."""
        jobs, files = printing.completed_jobs(), printing.pdf_files()
        action()
        pdf = printing.keep(printing.wait_new_pdf(jobs, files), f"{name}.pdf")
        self.assertEqual(printing.page_count(pdf), 1, "one page")
        image = printing.rasterise(pdf)
        harness.save_output(image.scaled(4), f"{name}.png")
        return image

    def test_print_diagram_and_print_screen(self):
        with fe_and_cu("print") as (scenario, main):
            image = self.print_one(main.print_diagram, "printed_diagram")
            # A landscape page, on landscape paper or turned a quarter on portrait paper.
            readings = [(page, frame_lines(page)) for page in printing.landscape_pages(image)]
            found = [(page, lines) for page, lines in readings if all(lines.values())]
            self.assertTrue(found, f"a frame near its place; lines found: "
                                   f"{[lines for _, lines in readings]}")
            page, lines = found[0]
            for edge, places in lines.items():
                with self.subTest(edge):
                    centre = (min(places) + max(places)) / 2
                    self.assertLessEqual(abs(centre - FRAME_LINES[edge]), TOLERANCE,
                                         f"the frame's {edge} edge at {places}")
            self.assertGreater(image.count(BLUE, tolerance=40), 1000, "Fe printed in blue")
            self.assertGreater(image.count(RED, tolerance=40), 1000, "Cu printed in red")

            def print_screen():
                main.print_screen()
                dialog = main.program.wait_window("Print")
                dialog.focus()
                harness.key("Return")
            screen = printing.LandscapePage(self.print_one(print_screen, "printed_screen"),
                                            page.turn)
            # The client area at the page's top-left corner at its size on the screen: 300
            # dots per inch on paper for 96 pixels per inch on the screen.
            width, height = (round(n * 300 / 96) for n in harness.CLIENT_SIZE)
            # The window's top-left corner is mostly its grey, whatever texts cross it.
            corner = [screen.pixel(x, y) for x in range(20, 120, 2) for y in range(20, 120, 2)]
            self.assertEqual(max(set(corner), key=corner.count), harness.WINDOW_GREY,
                             "the window's grey")
            white = harness.WHITE
            across = [x for x in range(0, screen.width, 2) if screen.pixel(x, 100) != white]
            down = [y for y in range(0, screen.height, 2) if screen.pixel(100, y) != white]
            self.assertLessEqual(abs(max(across) - width), TOLERANCE, "the window's width")
            self.assertLessEqual(abs(max(down) - height), TOLERANCE, "the window's height")


if __name__ == "__main__":
    unittest.main()
