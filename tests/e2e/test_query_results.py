"""The energy query and the results file with its editor."""

import unittest

import harness
from drawing import fe_and_cu
from harness import RESULT_GRID, SLOT_COLOUR_1, SLOT_COLOUR_2


def expected_block(symbol, points):
    lines = ["", f"Anomalous scattering factor for {symbol} (Sasaki)", "",
             "    Ev       f'      f\"  "]
    lines += ["%8.1f%8.3f%8.3f  " % point for point in points]
    return lines


class QueryAndResultsTest(unittest.TestCase):
    def test_energy_query_then_results_file(self):
        with fe_and_cu("query") as (scenario, main):
            main.type_into("energyBox", "8000")
            harness.wait_until(
                lambda: main.shot(RESULT_GRID).count_where(harness.dark, (1, 21, 238, 20)) > 40,
                what="values in the result grid")
            self.assertEqual(main.read_box("wavelengthBox"), " 1.54975")
            grid = main.shot(RESULT_GRID)
            for colour, name in ((SLOT_COLOUR_1, "Fe"), (SLOT_COLOUR_2, "Cu")):
                rows = [y for y in range(grid.height) if grid.pixel(60, y) == colour]
                self.assertTrue(rows, f"the {name} row")
                band = (2, rows[0], 236, len(rows))
                self.assertGreater(grid.count_where(harness.dark, band), 60, f"values for {name}")

            main.edit_results_file()
            results = scenario.dir / "ano.out"
            harness.wait_until(lambda: scenario.opener_calls(), what="the editor to be started")
            self.assertEqual(scenario.opener_calls(), [str(scenario.dir), "ano.out"])
            records = harness.read_factor_file(harness.DATA_DIR / "sasaki.an")
            expected = expected_block("Fe", records["FE"]) + expected_block("Cu", records["CU"])
            data = results.read_bytes()
            self.assertTrue(data.endswith(b"\r\n"))
            lines = data[:-2].split(b"\r\n")
            self.assertNotIn(b"\n", b"".join(lines), "every line ends in CR LF")
            self.assertEqual([line.decode("ascii") for line in lines], expected)


if __name__ == "__main__":
    unittest.main()
