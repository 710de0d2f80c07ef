"""Start-up: the warnings about missing factor files, and the main window."""

import unittest

import harness
from harness import MAIN_WINDOW_NAME, MainWindow, Scenario


class StartupTest(unittest.TestCase):
    def test_missing_factor_files_give_one_warning(self):
        cases = [
            ("sasaki-missing", ("brcow.an", "wedges.txt"), "sasaki.an"),
            ("both-missing", ("wedges.txt",), "sasaki.an"),
            ("brcow-missing", ("sasaki.an", "wedges.txt"), "brcow.an"),
        ]
        for name, files, missing in cases:
            with self.subTest(name), Scenario(name, files) as scenario:
                program = scenario.start()
                caption, box = program.message_box()
                self.assertEqual(caption, "Warning")
                # The file's own name, and the folder it was looked for in.
                self.assertEqual(harness.read_message_text(box),
                                 f"The file {missing} was not found in {scenario.dir.resolve()}")
                harness.dismiss(box, program)
                # The program goes on: its window shows, with no second warning before it.
                MainWindow(program)
                self.assertIsNone(program.any_message_box())

    def test_a_folder_without_data_reads_the_builds_data(self):
        # As started from the checkout's root: the program in its build tree reads build/data.
        with Scenario("no-data-files", ()) as scenario:
            main = scenario.start_main_window()
            self.assertIsNone(main.program.any_message_box())
            main.select(26)
            main.draw()

    def test_all_files_present(self):
        with Scenario("all-files") as scenario:
            scenario.write("ano.out", "\r\nAnomalous scattering factor for Fe (Sasaki)\r\n\r\n"
                                      "    Ev       f'      f\"  \r\n  8000.0  -1.500   3.250  \r\n")
            main = scenario.start_main_window()
            self.assertEqual(main.window.name(), MAIN_WINDOW_NAME)
            self.assertIsNone(main.program.any_message_box())
            self.assertFalse((scenario.dir / "ano.out").exists(), "its own ano.out deleted at start")
            # The whole client area shows below the menu bar.
            client_height = main.y + main.height - main.client_y
            self.assertEqual((main.width, client_height), harness.CLIENT_SIZE)


if __name__ == "__main__":
    unittest.main()
