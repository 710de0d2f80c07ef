#!/usr/bin/env python3
"""Takes docs/scan.png, the README's picture of a measured scan in the window: the real program
in a virtual X display, Cu selected and drawn, then "Data set" > "Compare with" > "Scan file..."
answered with a copper foil's scan from the shared XDI data.

    scripts/scan-screenshot.py [BUILD_DIR]     (default: build)

Needs what the end-to-end tests need: Xvfb, xdotool and ImageMagick.
"""

import os
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
if len(sys.argv) > 1:
    os.environ["VORTELA_BUILD_DIR"] = str(Path(sys.argv[1]).resolve())
sys.path.insert(0, str(REPO / "tests" / "e2e"))

import harness  # noqa: E402  (found through the path set just above)

SCAN = (REPO / ".." / "shared" / "data" / "xdi" / "data" / "cu_metal_rt.xdi").resolve()
PICTURE = REPO / "docs" / "scan.png"
SCAN_DIALOG_TITLE = "Open a scan"
COPPER = 29
ZOOM_FROM = 8700  # eV
ZOOM_TO = 9500


def main():
    if not SCAN.is_file():
        sys.exit(f"scan-screenshot: no scan at {SCAN}")
    with harness.Scenario("scan-screenshot") as scenario:
        main_window = scenario.start_main_window()
        main_window.select(COPPER)
        main_window.draw()
        before = main_window.diagram()

        # The menu by its access keys, then the file dialog answered by typing the path.
        main_window.window.focus()
        harness.key("alt+d", "w", "f")
        dialog = scenario.program.wait_window(SCAN_DIALOG_TITLE)
        dialog.focus()
        harness.type_text(str(SCAN))
        harness.key("Return")
        scenario.program.wait_closed(dialog)

        # The scan's curves in slot 2's red, where the table alone drew none.
        harness.wait_until(
            lambda: main_window.diagram().count(harness.RED) > before.count(harness.RED) + 500,
            what="the scan's curves")
        if scenario.program.any_message_box():
            sys.exit("scan-screenshot: the program showed a message box")

        # Zoomed on the edge, where the scan differs from the table: a drag across the diagram
        # from ZOOM_FROM to ZOOM_TO eV.
        energies = harness.read_factor_file(scenario.dir / "sasaki.an")["CU"]
        low, high = min(e for e, _, _ in energies), max(e for e, _, _ in energies)
        zoomed = main_window.diagram()
        main_window.window.focus()
        main_window.drag((round(harness.energy_column(ZOOM_FROM, low, high)), 1),
                         (round(harness.energy_column(ZOOM_TO, low, high)), 421))
        harness.wait_until(lambda: main_window.diagram().mean_difference(zoomed) > 1,
                           what="the zoomed diagram")
        main_window.move_away()
        main_window.wait_drawn()
        main_window.window.screenshot().save(PICTURE)
    print(f"scan-screenshot: wrote {PICTURE}")


if __name__ == "__main__":
    main()
