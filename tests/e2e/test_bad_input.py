"""Damaged data files, an unwritable results file, unreadable typed values and deep zooms: the
program reports each and goes on."""

import math
import struct
import unittest

import harness
from drawing import FE, FE_K_EDGE, edge_marker, energy_range
from harness import BLUE, DATA_DIR, EDGE_GRID, Scenario

NOT_FOUND_FE = "erreur:FE not found (Sasaki)!"


def records(path):
    """The records of a factor file as (symbol bytes, count, point bytes)."""
    data, position, result = path.read_bytes(), 0, []
    while position < len(data):
        count = struct.unpack_from("<i", data, position + 2)[0]
        end = position + 6 + 12 * max(count, 0)
        result.append((data[position:position + 2], count, data[position + 6:end]))
        position = end
    return result


def is_fe(symbol):
    return symbol.strip().upper() == b"FE"


def sasaki_with_fe(edit):
    """sasaki.an with Fe's record replaced by edit(symbol, count, points), which gives bytes.
    The element index ("##") and its checksums ("#C") are left out, as they no longer hold:
    the file is then read record by record, as files without an index are."""
    return b"".join(edit(*r) if is_fe(r[0]) else r[0] + struct.pack("<i", r[1]) + r[2]
                    for r in records(DATA_DIR / "sasaki.an") if r[0] not in (b"##", b"#C"))


def with_value(points, index, value):
    values = list(struct.unpack(f"<{len(points) // 4}f", points))
    values[index] = value
    return struct.pack(f"<{len(values)}f", *values)


def cut_inside_fe():
    """sasaki.an cut in the middle of Fe's eleventh point."""
    start = 0
    for symbol, _, points in records(DATA_DIR / "sasaki.an"):
        if is_fe(symbol):
            break
        start += 6 + len(points)
    return (DATA_DIR / "sasaki.an").read_bytes()[:start + 6 + 12 * 10 + 5]


# Variants of sasaki.an, and the warning each gives (None: the general error report).
FACTOR_FILES = {
    "empty": (b"", NOT_FOUND_FE),
    "cut inside Fe's record": (cut_inside_fe(), None),
    "Fe's count 2^31-1": (sasaki_with_fe(lambda s, n, p: s + struct.pack("<i", 2**31 - 1) + p),
                          None),
    "Fe's energy NaN": (sasaki_with_fe(lambda s, n, p: s + struct.pack("<i", n) +
                                       with_value(p, 30, math.nan)), None),
    "Fe's f' infinite": (sasaki_with_fe(lambda s, n, p: s + struct.pack("<i", n) +
                                        with_value(p, 31, math.inf)), None),
    "Fe's symbol in non-ASCII bytes": (sasaki_with_fe(lambda s, n, p: b"\xc6\xc9" +
                                                      struct.pack("<i", n) + p), NOT_FOUND_FE),
}


def edge_table(edit):
    """wedges.txt with edit(lines) applied to its lines, taken without their CR LF."""
    lines = (DATA_DIR / "wedges.txt").read_bytes().split(b"\r\n")
    return b"\r\n".join(edit(lines))


def fe_line(lines):
    return next(i for i, line in enumerate(lines) if line.startswith(b"FE "))


def replace_fe(new):
    """An edit of wedges.txt that replaces Fe's line by new(line), or drops it for None."""
    def edit(lines):
        i = fe_line(lines)
        return lines[:i] + ([new(lines[i])] if new else []) + lines[i + 1:]
    return edit


def blank_line_before_fe(lines):
    i = fe_line(lines)
    return lines[:i] + [b""] + lines[i:]


class BadInputTest(unittest.TestCase):
    def assert_goes_on(self, main):
        """The program still runs and answers: its menu opens and closes."""
        self.assertTrue(main.program.alive())
        main.menu("Escape")

    def expect_box(self, main, text=None, contains=None):
        """Reads the message box that shows, checks its text and dismisses it."""
        caption, box = main.program.message_box()
        message = harness.read_message_text(box)
        if text is not None:
            self.assertEqual(message, text)
        if contains is not None:
            self.assertIn(contains, message)
        harness.dismiss(box, main.program)
        return caption

    def draw_fe_expecting_box(self, main, **expected):
        main.select(FE)
        main.click("Draw")
        caption = self.expect_box(main, **expected)
        self.assertEqual(main.diagram().count(BLUE), 0, "nothing drawn")
        self.assert_goes_on(main)
        return caption

    def test_damaged_factor_files(self):
        for name, (data, message) in FACTOR_FILES.items():
            with self.subTest(name), Scenario("factor-file") as scenario:
                scenario.write("sasaki.an", data)
                main = scenario.start_main_window()
                if message is None:
                    caption = self.draw_fe_expecting_box(main, contains="sasaki.an")
                    self.assertEqual(caption, "vortela", "the general error report")
                else:
                    self.draw_fe_expecting_box(main, text=message)

    def test_negative_counts(self):
        # A record with a negative count holds no points; the records after it still count.
        with Scenario("negative-count") as scenario:
            data = b"ZZ" + struct.pack("<i", -5) + (DATA_DIR / "sasaki.an").read_bytes()
            scenario.write("sasaki.an", data)
            main = scenario.start_main_window()
            main.select(FE)
            main.draw()
            self.assertGreater(main.diagram().count(BLUE), 2000, "Fe drawn")
            self.assert_goes_on(main)
        # Fe's own record with a negative count: no points to draw, and no failure.
        with Scenario("negative-count-fe") as scenario:
            scenario.write("sasaki.an", sasaki_with_fe(lambda s, n, p: s + struct.pack("<i", -5)))
            main = scenario.start_main_window()
            main.select(FE)
            main.draw()
            self.assertEqual(main.diagram().count(BLUE), 0, "no curve")
            self.assert_goes_on(main)

    def test_factor_file_is_a_directory(self):
        with Scenario("directory", files=("sasaki.an", "wedges.txt")) as scenario:
            (scenario.dir / "brcow.an").mkdir()
            main = scenario.start_main_window()
            main.click("Brenann and Cowan data")
            self.draw_fe_expecting_box(main, contains="brcow.an")

    def edge_grid_row_of_fe(self, wedges):
        """Draws Fe with an edge table: (the edge grid's row 1, the diagram)."""
        with Scenario("edge-table") as scenario:
            scenario.write("wedges.txt", wedges)
            main = scenario.start_main_window()
            main.select(FE)
            main.draw()
            grid, diagram = main.shot(EDGE_GRID), main.diagram()
            self.assert_goes_on(main)
        return grid.crop(0, 23, grid.width, 20), diagram

    def test_edge_tables(self):
        normal, _ = self.edge_grid_row_of_fe((DATA_DIR / "wedges.txt").read_bytes())
        zeros, _ = self.edge_grid_row_of_fe(
            edge_table(replace_fe(lambda line: b"FE 26 55.847" + b" 0.0" * 6)))
        self.assertGreater(normal.mean_difference(zeros), 1, "Fe's edges are not 0.0")

        with self.subTest("LF line ends"):
            lf_only = (DATA_DIR / "wedges.txt").read_bytes().replace(b"\r\n", b"\n")
            row, _ = self.edge_grid_row_of_fe(lf_only)
            self.assertEqual(row.mean_difference(normal), 0, "Fe's edges still shown")
        with self.subTest("no entry for Fe"):
            row, diagram = self.edge_grid_row_of_fe(edge_table(replace_fe(None)))
            self.assertEqual(row.mean_difference(zeros), 0, "0.0 for every edge")
            energy_min, energy_max = energy_range("FE")
            _, share = edge_marker(diagram, FE_K_EDGE, energy_min, energy_max, BLUE)
            self.assertLess(share, 0.3, "no K edge marker")

        broken = {
            "empty line before Fe": edge_table(blank_line_before_fe),
            "blank before a two-letter symbol": edge_table(replace_fe(lambda l: b" " + l)),
            "garbage for a number": edge_table(replace_fe(
                lambda line: line.replace(b"7112.0", b"7x12.0"))),
        }
        for name, wedges in broken.items():
            with self.subTest(name), Scenario("edge-table") as scenario:
                scenario.write("wedges.txt", wedges)
                main = scenario.start_main_window()
                self.draw_fe_expecting_box(main, contains="wedges.txt")

    def test_results_file_is_a_directory(self):
        with Scenario("ano-out-directory") as scenario:
            (scenario.dir / "ano.out").mkdir()
            (scenario.dir / "ano.out" / "keep").write_text("so that start-up cannot delete it")
            main = scenario.start_main_window()
            main.select(FE)
            main.draw()
            main.edit_results_file()
            self.expect_box(main, contains="ano.out")
            self.assertEqual(scenario.opener_calls(), [], "no editor started")
            self.assert_goes_on(main)

    def test_unreadable_typed_values(self):
        with Scenario("typed-values") as scenario:
            main = scenario.start_main_window()
            main.select(FE)
            main.draw()
            values = ["0", "-0", "1e999", "nan", "1,5", "9" * 400]
            for control, message in (("energyBox", "Energy error!"), ("wavelengthBox", "Lambda error!")):
                for value in values:
                    with self.subTest(control=control, value=value[:12]):
                        main.type_into(control, value)
                        self.assertEqual(self.expect_box(main, text=message), "Warning")
                        # Emptied, the box reads nothing when the next click leaves it.
                        harness.key("ctrl+a", "BackSpace")
            self.assert_goes_on(main)

    def test_thirty_nested_small_zooms_then_unzoom(self):
        with Scenario("deep-zoom") as scenario:
            main = scenario.start_main_window()
            main.select(FE)
            main.draw()
            full = main.diagram()
            for _ in range(30):
                main.drag((500, 200), (504, 204))
            main.move_away()
            harness.wait_until(lambda: main.diagram().mean_difference(full) > 1,
                               what="the zoomed diagram")
            self.assertTrue(main.program.alive())
            harness.save_output(main.diagram(), "deep_zoom.png")
            harness.xdotool("mousemove", *main.image_point(600, 300), "click", 3)
            main.move_away()
            harness.wait_until(lambda: main.diagram().mean_difference(full) < 0.5,
                               what="the full range again")
            self.assertIsNone(main.program.any_message_box())
            self.assert_goes_on(main)


if __name__ == "__main__":
    unittest.main()
