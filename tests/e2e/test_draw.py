"""Selecting elements and drawing them: the diagram, the edge grid and the clipboard."""

import os
import shutil
import unittest

import harness
from drawing import CU_K_EDGE, FE_K_EDGE, edge_marker, energy_range, fe_and_cu
from harness import BLUE, DIAGRAM_IMAGE, RED, SLOT_COLOUR_1, SLOT_COLOUR_2, Scenario


class DrawTest(unittest.TestCase):
    def test_fe_and_cu(self):
        with fe_and_cu("draw") as (scenario, main):
            diagram = main.diagram()
            energy_min, energy_max = energy_range("FE", "CU")

            self.assertGreater(diagram.count(BLUE), 2000, "Fe's curves in blue")
            self.assertGreater(diagram.count(RED), 2000, "Cu's curves in red")
            for energy, colour, name in ((FE_K_EDGE, BLUE, "Fe K"), (CU_K_EDGE, RED, "Cu K")):
                with self.subTest(name):
                    _, share = edge_marker(diagram, energy, energy_min, energy_max, colour)
                    self.assertGreater(share, 0.5, f"a dotted {name} edge marker")
            # The title, from 120 pixels left of the middle, 10 pixels down.
            title = (diagram.width // 2 - 120, 8, 260, 16)
            self.assertGreater(diagram.count_where(harness.dark, title), 100, "a title")

            # The edge grid: a row per element in its slot's colour, text in every cell.
            grid = main.shot(harness.EDGE_GRID)
            for colour, row_name in ((SLOT_COLOUR_1, "Fe"), (SLOT_COLOUR_2, "Cu")):
                rows = [y for y in range(grid.height) if grid.pixel(40, y) == colour]
                self.assertTrue(rows, f"the {row_name} row in its slot colour")
                for column in range(7):
                    # Column 0 is 30 pixels wide, the others 47, each with a line after it.
                    left = 2 + (31 + 48 * (column - 1) if column else 0)
                    cell = (left + 1, rows[0], 28 if column == 0 else 45, len(rows))
                    with self.subTest(row=row_name, column=column):
                        self.assertGreater(grid.count_where(harness.dark, cell), 8)

            # The finished diagram is on the clipboard, as it shows.
            copy = harness.clipboard_image()
            self.assertIsNotNone(copy, "a picture on the clipboard")
            self.assertLess(copy.mean_difference(diagram), 0.5)

            harness.save_output(main.window.screenshot(), "main_fe_cu.png")
            if os.environ.get("VORTELA_UPDATE_SCREENSHOT") == "1":
                (harness.REPO / "docs").mkdir(exist_ok=True)
                shutil.copyfile(harness.OUTPUT_DIR / "main_fe_cu.png",
                                harness.REPO / "docs" / "screenshot.png")
            harness.check_golden(self, diagram.scaled(4), "diagram_fe_cu_sasaki", threshold=0.5)

    def test_fe_and_cu_at_scale_factor_two(self):
        # At a scale factor of 2 the 1280 x 1024 screen is 640 x 512 logical pixels: the window
        # fits it, and the diagram is drawn with the screen's pixels, not doubled ones.
        with Scenario("scale-two") as scenario:
            program = scenario.start(environment={"QT_SCALE_FACTOR": "2"})
            main = harness.MainWindow(program, scale=2)
            self.assertGreaterEqual(main.x, 0)
            self.assertGreaterEqual(main.y, 0)
            self.assertLessEqual(main.x + main.width, 1280)
            self.assertLessEqual(main.y + main.height, 1024)
            main.select(26, 29)
            main.draw()
            shot = main.window.screenshot()
            top = main.client_y - main.y + 2 * DIAGRAM_IMAGE[1]
            diagram = shot.crop(0, top, shot.width, shot.height - top - 2 * 30)
            self.assertGreater(diagram.count(BLUE), 2000, "Fe's curves in blue")
            self.assertGreater(diagram.count(RED), 2000, "Cu's curves in red")
            # A doubled picture repeats every pixel in pairs; this one has lines of one pixel's
            # width where text is smoothed or a curve slopes: columns that differ from both
            # neighbours' pairs.
            odd = sum(1 for x in range(1, diagram.width - 1, 2)
                      if diagram.column(x) != diagram.column(x - 1))
            self.assertGreater(odd, diagram.width // 8, "drawn at the screen's resolution")
            harness.save_output(shot, "main_fe_cu_2x.png")
            if os.environ.get("VORTELA_UPDATE_SCREENSHOT") == "1":
                shutil.copyfile(harness.OUTPUT_DIR / "main_fe_cu_2x.png",
                                harness.REPO / "docs" / "screenshot-2x.png")

    def test_unavailable_first_row_adds_nothing(self):
        # Hydrogen, the first row and the current cell at start, has no Sasaki data: a click
        # on it selects nothing, so Draw does nothing and says nothing.
        with Scenario("hydrogen") as scenario:
            main = scenario.start_main_window()
            main.click_at(*main.element_row_centre(0))
            main.click("Draw")
            # Nothing is to happen: a bounded look for a box that must not come.
            with self.assertRaises(TimeoutError):
                main.program.message_box(timeout=2)
            self.assertEqual(main.shot(DIAGRAM_IMAGE).count(harness.WINDOW_GREY),
                             DIAGRAM_IMAGE[2] * DIAGRAM_IMAGE[3], "the diagram stays hidden")


if __name__ == "__main__":
    unittest.main()
