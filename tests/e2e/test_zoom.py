"""Zoom by dragging, the mouse readout, and the unzoom by a right click."""

import unittest

import harness
from drawing import FE_K_EDGE, energy_range, fe_and_cu, marker_column, pixel_energy
from harness import BLUE, DIAGRAM_IMAGE, READOUT_GRID


class ZoomTest(unittest.TestCase):
    def test_zoom_around_fe_k_edge_readout_and_unzoom(self):
        with fe_and_cu("zoom") as (scenario, main):
            full = main.diagram()
            energy_min, energy_max = energy_range("FE", "CU")
            edge_x = round(harness.energy_column(FE_K_EDGE, energy_min, energy_max))

            # A drag from 40 pixels left of the edge to 40 right of it, over most of the height.
            main.drag((edge_x - 40, 30), (edge_x + 40, 400))
            harness.wait_until(lambda: main.diagram().mean_difference(full) > 5,
                               what="the zoomed diagram")
            zoomed = main.diagram()
            harness.save_output(zoomed, "zoom_fe_k.png")
            # The edge moves near the middle of the energy axis, where the drag puts it.
            zoom_min = pixel_energy(edge_x - 40, energy_min, energy_max)
            zoom_max = pixel_energy(edge_x + 40, energy_min, energy_max)
            expected = harness.energy_column(FE_K_EDGE, zoom_min, zoom_max)
            self.assertLess(abs(expected - (20 + DIAGRAM_IMAGE[2] - 1) / 2), 15)
            column, share = marker_column(zoomed, BLUE, 0, DIAGRAM_IMAGE[2] - 1)
            self.assertLessEqual(abs(column - expected), 2, "the Fe K marker in its new place")
            self.assertGreater(share, 0.5, "a dotted Fe K marker")

            # The readout follows the mouse.
            readouts = []
            for x in (300, 700):
                before = main.shot(READOUT_GRID)
                harness.xdotool("mousemove", *main.image_point(x, 200))
                harness.wait_until(
                    lambda: main.shot(READOUT_GRID).mean_difference(before) > 0.5,
                    what=f"the readout at column {x}")
                readouts.append(main.shot(READOUT_GRID))
            self.assertGreater(readouts[1].mean_difference(readouts[0]), 0.5)
            # The readout's dotted line under the mouse.
            line = main.diagram().column(700)
            self.assertGreater(sum(1 for p in line if p == harness.BLACK), 60)

            # A right click brings the whole range back: the first picture again.
            harness.xdotool("click", 3)
            harness.wait_until(lambda: main.diagram().mean_difference(zoomed) > 5,
                               what="the unzoomed diagram")
            self.assertLess(main.diagram().mean_difference(full), 0.5)


if __name__ == "__main__":
    unittest.main()
