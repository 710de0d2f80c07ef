"""Start-up: the warnings about missing factor files, and the main window."""

import unittest

import harness
from harness import MAIN_WINDOW_NAME, MainWindow, Scenario


class StartupTest(unittest.TestCase):
    def test_missing_factor_files_give_one_warning(self):
        cases = [
            ("sasaki-missing", ("brcow.an", "wedges.txt"), "The file Sasaki.an was not found"),
            ("both-missing", ("wedges.txt",), "The file Sasaki.an was not found"),
            ("brcow-missing", ("sasaki.an", "wedges.txt"), "The file brcow.an was not found"),
        ]
        for name, files, message in cases:
            with self.subTest(name), Scenario(name, files) as scenario:
                program = scenario.start()
                caption, box = program.message_box()
                self.assertEqual(caption, "Warning")
                self.assertEqual(harness.read_message_text(box), message)
                harness.dismiss(box, program)
                # The program goes on: its window shows, with no second warning before it.
                MainWindow(program)
                self.assertIsNone(program.any_message_box())

    def test_all_files_present(self):
        with Scenario("all-files") as scenario:
            scenario.write("ano.out", "left by an earlier run\r\n")
            main = scenario.start_main_window()
            self.assertEqual(main.window.name(), MAIN_WINDOW_NAME)
            self.assertIsNone(main.program.any_message_box())
            self.assertFalse((scenario.dir / "ano.out").exists(), "ano.out deleted at start")
            # The whole client area shows below the menu bar.
            client_height = main.y + main.height - main.client_y
            self.assertEqual((main.width, client_height), harness.CLIENT_SIZE)


if __name__ == "__main__":
    unittest.main()
