"""The Differences window, and saving the diagram as a bitmap."""

import struct
import unittest

import harness
from drawing import fe_and_cu
from harness import DIFFERENCES_WINDOW_NAME, GREEN, MAROON


class DifferencesTest(unittest.TestCase):
    def test_differences_window_then_save_image(self):
        with fe_and_cu("differences") as (scenario, main):
            main.click("Display Differences")
            window = main.program.wait_window(DIFFERENCES_WINDOW_NAME)
            picture = harness.wait_until(
                lambda: (shot := window.screenshot()).count(GREEN) > 500 and shot,
                what="the differences to be drawn")
            harness.save_output(picture, "differences_fe_cu.png")
            self.assertGreater(picture.count(MAROON), 500, "f'' differences in maroon")

            main.save_image()
            dialog = main.program.wait_window("Save As")
            # A name without a dot, in the scenario's folder (the dialog opens in the home
            # folder, which is not the test's to write): the program adds ".bmp".
            harness.type_text(str(scenario.dir / "diagram"))
            harness.key("Return")
            main.program.wait_closed(dialog)
            saved = scenario.dir / "diagram.bmp"
            harness.wait_until(lambda: saved.exists() and saved.stat().st_size > 54,
                               what=f"{saved} to be written")
            data = saved.read_bytes()
            self.assertEqual(data[:2], b"BM")
            width, height = struct.unpack_from("<ii", data, 18)
            self.assertEqual((width, abs(height)), (1008, 423))
            self.assertFalse((scenario.dir / "diagram").exists())
            # The file holds the diagram as it shows.
            self.assertLess(harness.Image.load(saved).mean_difference(main.diagram()), 0.5)


if __name__ == "__main__":
    unittest.main()
