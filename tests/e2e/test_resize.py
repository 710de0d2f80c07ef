"""The main window resized: the diagram fills the new room, the zoom follows the new mapping,
and the next start opens at the size the window had when it closed."""

import unittest

import harness
from harness import BLACK, HELP_LINE_YELLOW, WHITE, MainWindow, Scenario

FE = 26
CLIENT_WIDTH, CLIENT_HEIGHT = 1210, 800


class ResizeTest(unittest.TestCase):
    def test_a_larger_window_draws_a_larger_diagram_and_opens_so_again(self):
        with Scenario("resize") as scenario:
            main = scenario.start_main_window()
            main.select(FE)
            main.draw()
            menu = main.client_y - main.y
            # To the screen's corner first, so the larger window stays on the screen.
            harness.xdotool("windowmove", "--sync", main.window.id, 0, 0)
            harness.xdotool("windowsize", "--sync", main.window.id, CLIENT_WIDTH,
                            CLIENT_HEIGHT + menu)
            main = MainWindow(scenario.program)
            width, height = CLIENT_WIDTH - 2, CLIENT_HEIGHT - 218 - 29

            # The help line moves to the new bottom and the diagram is drawn again, its frame
            # on the new last column and row.
            harness.wait_until(
                lambda: main.shot((400, CLIENT_HEIGHT - 29, 1, 1)).pixel(0, 0) == HELP_LINE_YELLOW,
                what="the help line at the new bottom")
            diagram = harness.wait_until(
                lambda: (lambda shot: shot if shot.pixel(width - 1, 200) == BLACK else None)(
                    main.shot((0, 218, width, height))),
                what="the diagram drawn at the new width")
            self.assertEqual(diagram.pixel(width // 2, height - 1), BLACK)
            self.assertEqual(diagram.pixel(width - 2, 200), WHITE)
            harness.save_output(diagram, "resized_fe.png")

            # A drag that ends on the new right part zooms: new axes, the curves spread.
            main.drag((600, 30), (width - 60, height - 30))
            harness.wait_until(lambda: main.shot((0, 218, width, height)).mean_difference(
                diagram) > 1, what="the zoomed diagram")

            # Quit by the menu bar: the size is kept for the next start.
            main.window.focus()
            harness.key("alt+q")
            scenario.program.process.wait(timeout=harness.DEFAULT_TIMEOUT)
            again = scenario.start_main_window()
            self.assertEqual(again.width, CLIENT_WIDTH)
            self.assertEqual(again.y + again.height - again.client_y, CLIENT_HEIGHT)


if __name__ == "__main__":
    unittest.main()
