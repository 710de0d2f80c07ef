"""A measured scan compared with the table: "Data set > Compare with > Scan file...", the file
typed into the real file dialog, and the "Scan columns" dialog for a scan whose columns leave
its signal open."""

import os
import unittest
from pathlib import Path

import harness
from drawing import CU
from harness import RED, Scenario

XDI_DATA = Path(os.environ.get("VORTELA_XDI_DIR",
                               harness.REPO.parent / "shared" / "data" / "xdi")) / "data"
COPPER_SCAN = XDI_DATA / "cu_metal_rt.xdi"
# The "Scan columns" dialog's places, in its client area (app/ScanColumnsDialog.cpp).
SIGNAL_LIST = (226, 122, 306, 96)
OK_BUTTON = (376 + 37, 243 + 12)


def choose_from_menus(main, *keys):
    """Opens a menu of the menu bar (alt+letter) and walks its entries by their access keys,
    each key but the last opening a menu; the pop-ups are never taken for message boxes."""
    main.window.focus()
    for step in keys[:-1]:
        before = harness.screenshot()
        harness.key(step)
        harness.wait_until(lambda: harness.screenshot().mean_difference(before) > 0, timeout=5,
                           what=f"a menu to open after {step}")
    output = harness.xdotool("search", "--all", "--pid", main.program.pid, "--name", "^vortela$",
                             check=False)
    main.program.menu_windows |= {int(w) for w in output.split()}
    harness.key(keys[-1])


def title_width(diagram):
    """The width of the title's dark pixels: the rows above the frame, across the middle."""
    columns = [x for x in range(100, diagram.width - 100)
               if diagram.count_where(harness.dark, (x, 4, 1, 18))]
    return columns[-1] - columns[0] if columns else 0


class ScanTest(unittest.TestCase):
    def open_scan(self, main, path):
        """Data set > Compare with > Scan file..., the path typed into the file dialog."""
        choose_from_menus(main, "alt+d", "w", "f")
        dialog = main.program.wait_window("Open a scan")
        harness.type_text(str(path))
        harness.key("Return")
        main.program.wait_closed(dialog)

    def wait_scan_drawn(self, main):
        def drawn():
            if main.program.any_message_box():
                raise AssertionError("a message box shows where the scan was expected")
            shot = main.diagram()
            # Red beside the column of the scan's dotted edge marker: its curves.
            columns = [sum(1 for p in shot.column(x) if p == RED) for x in range(shot.width)]
            return sum(columns) - max(columns) > 150 and shot
        return harness.wait_until(drawn, what="the scan's curves in red")

    def test_a_copper_scan_beside_the_table(self):
        self.assertTrue(COPPER_SCAN.exists(), COPPER_SCAN)
        with Scenario("scan-file") as scenario:
            main = scenario.start_main_window()
            main.select(CU)
            main.draw()
            main.move_away()
            alone = main.diagram()
            self.assertEqual(alone.count(RED), 0)

            self.open_scan(main, COPPER_SCAN)
            compared = self.wait_scan_drawn(main)
            harness.save_output(compared, "scan_cu_metal_rt.png")
            # The title names the scan after the table: "... + Cu (scan: cu_metal_rt.xdi) (red)".
            self.assertGreater(title_width(compared), title_width(alone) + 150)
            self.assertIsNone(main.program.any_message_box())

    def test_columns_chosen_in_the_dialog(self):
        with Scenario("scan-columns") as scenario:
            # The copper scan with its μ column named a fluorescence column: both ways measured.
            text = COPPER_SCAN.read_text(encoding="latin-1")
            path = scenario.write("cu_both.xdi",
                                  text.replace("Column.4: mutrans", "Column.4: ifluor"))
            main = scenario.start_main_window()
            main.select(CU)
            main.draw()
            main.move_away()

            self.open_scan(main, path)
            dialog = main.program.wait_window("Scan columns")
            x, y, _, _ = dialog.geometry()
            # i0 is offered as named; the transmission is the signal list's second item.
            left, top, width, _ = SIGNAL_LIST
            item = dialog.screenshot()
            harness.save_output(item, "scan_columns_dialog.png")
            rows = [r for r in range(top + 2, top + 60)
                    if item.count_where(harness.dark, (left + 4, r, width - 24, 1))]
            self.assertTrue(rows, "the signal list's items")
            # The text rows of the first item, then a gap, then the second item's.
            second = next(r for r, s in zip(rows[1:], rows) if r - s > 2)
            harness.xdotool("mousemove", x + left + 40, y + second + 4, "click", "1")
            harness.xdotool("mousemove", x + OK_BUTTON[0], y + OK_BUTTON[1], "click", "1")
            main.program.wait_closed(dialog)
            self.wait_scan_drawn(main)
            self.assertIsNone(main.program.any_message_box())


if __name__ == "__main__":
    unittest.main()
