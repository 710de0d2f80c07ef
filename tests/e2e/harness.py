"""Helpers that drive the real VORTELA program in a virtual X display, as a user would.

The program runs in Xvfb without a window manager: its windows have no title bar, and a
window's position is that of its top-left pixel (the menu bar for the main window). Every
wait is bounded; a wait that runs out raises TimeoutError naming what it waited for.
"""

import atexit
import os
import re
import shutil
import stat
import struct
import subprocess
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("VORTELA_BUILD_DIR", REPO / "build")).resolve()
PROGRAM = BUILD_DIR / "vortela"
DATA_DIR = BUILD_DIR / "data"
DATA_FILES = ("brcow.an", "sasaki.an", "wedges.txt")
OUTPUT_DIR = BUILD_DIR / "e2e"
GOLDEN_DIR = Path(__file__).resolve().parent / "golden"

# ImageMagick's own tools: an earlier "convert" on the PATH may be another program.
IMPORT = "/usr/bin/import"
CONVERT = "/usr/bin/convert"

MAIN_WINDOW_NAME = "VORTELA V2: Anomalous scattering factors display (Nov. 99)"
DIFFERENCES_WINDOW_NAME = "Vortela. Differences"
# A warning box is captioned "Warning"; the general error report carries the program's name.
MESSAGE_BOX_CAPTIONS = ("Warning", "vortela")

# Colours the program draws with.
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
GREEN = (0, 128, 0)
MAROON = (128, 0, 0)
SLOT_COLOUR_1 = (187, 218, 255)
SLOT_COLOUR_2 = (255, 209, 255)
WINDOW_GREY = (192, 192, 192)
HELP_LINE_YELLOW = (255, 255, 0)
# The style's marking of the current menu item.
MENU_HIGHLIGHT = (48, 140, 198)

DEFAULT_TIMEOUT = 15.0


def wait_until(condition, timeout=DEFAULT_TIMEOUT, interval=0.05, what="a condition"):
    """Polls condition() until it returns a true value, and returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited {timeout:.0f} s for {what}")
        time.sleep(interval)


def run(args, env=None, timeout=30, check=True, input=None):
    return subprocess.run(args, env=env, timeout=timeout, check=check, input=input,
                          capture_output=True)


# ---------------------------------------------------------------- the display


def stop_process(process):
    """Ends a process we started: politely, then for good after 5 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

class VirtualDisplay:
    """An Xvfb server of our own, started once per test process, unless VORTELA_E2E_DISPLAY
    names a display to use."""

    def __init__(self):
        self.process = None
        self.name = os.environ.get("VORTELA_E2E_DISPLAY")
        if not self.name:
            self._start()

    def _start(self):
        for number in range(150, 250):
            if Path(f"/tmp/.X{number}-lock").exists() or \
                    Path(f"/tmp/.X11-unix/X{number}").exists():
                continue
            name = f":{number}"
            process = subprocess.Popen(
                ["Xvfb", name, "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_until(lambda: process.poll() is not None or self._answers(name),
                           timeout=10, what=f"Xvfb {name}")
            except TimeoutError:
                process.kill()
                raise
            if process.poll() is None:
                self.process, self.name = process, name
                atexit.register(self.stop)
                return
            # Another server took the number between the check and the start: next one.
        raise RuntimeError("no free X display number from :150 to :249")

    @staticmethod
    def _answers(name):
        env = dict(os.environ, DISPLAY=name)
        return run(["xdotool", "getdisplaygeometry"], env=env, check=False).returncode == 0

    def stop(self):
        if self.process:
            stop_process(self.process)


_display = None


def x_env():
    """The environment with DISPLAY set to the test display."""
    global _display
    if _display is None:
        _display = VirtualDisplay()
    return dict(os.environ, DISPLAY=_display.name)


def xdotool(*args, check=True):
    return run(["xdotool", *map(str, args)], env=x_env(), check=check).stdout.decode()


def key(*keys):
    """Presses keys in the focused window, by xdotool's names (Return, Down, alt+r, ctrl+a)."""
    xdotool("key", "--delay", "30", *keys)


def type_text(text):
    xdotool("type", "--delay", "20", "--", text)


def clipboard_text():
    """The text on the X clipboard, or None when it holds no text."""
    result = run(["xclip", "-o", "-selection", "clipboard"], env=x_env(), timeout=10,
                 check=False)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def set_clipboard_text(text):
    """Puts a text of our own on the clipboard, so that a later copy by the program shows."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard", "-loops", "1"], env=x_env(),
                   input=text.encode(), timeout=10, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def copied_text(copy, what):
    """Runs copy(), which makes the program copy a text, and returns that text."""
    marker = "(nothing copied)"
    set_clipboard_text(marker)
    copy()
    return wait_until(lambda: (text := clipboard_text()) not in (None, marker) and text,
                      timeout=5, what=what)


def clipboard_image():
    """The picture on the clipboard, or None when it holds none."""
    result = run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"], env=x_env(),
                 timeout=10, check=False)
    if result.returncode != 0 or not result.stdout:
        return None
    return Image.from_ppm(run([CONVERT, "png:-", "-depth", "8", "ppm:-"],
                              input=result.stdout).stdout)


# ---------------------------------------------------------------- pictures

class Image:
    """An RGB picture, read and written through ImageMagick's PPM form."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @classmethod
    def from_ppm(cls, data):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not match:
            raise ValueError("not a PPM picture")
        width, height = int(match.group(1)), int(match.group(2))
        return cls(width, height, data[match.end():match.end() + width * height * 3])

    @classmethod
    def load(cls, path):
        return cls.from_ppm(run([CONVERT, str(path), "-depth", "8", "ppm:-"]).stdout)

    def ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.pixels

    def save(self, path):
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        run([CONVERT, "ppm:-", str(path)], input=self.ppm())

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def crop(self, x, y, width, height):
        rows = [self.pixels[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3]
                for r in range(height)]
        return Image(width, height, b"".join(rows))

    def scaled(self, factor):
        """Shrunk by factor, each pixel the mean of the block it covers."""
        result = run([CONVERT, "ppm:-", "-filter", "box", "-resize", f"{100 / factor}%",
                      "-depth", "8", "ppm:-"], input=self.ppm())
        return Image.from_ppm(result.stdout)

    def count(self, colour, box=None, tolerance=0):
        return self.count_where(
            lambda p: all(abs(a - b) <= tolerance for a, b in zip(p, colour)), box)

    def count_where(self, predicate, box=None):
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                   if predicate(self.pixel(x, y)))

    def column(self, x):
        return [self.pixel(x, y) for y in range(self.height)]

    def mean_difference(self, other):
        """The mean absolute difference over all channels, from 0 to 255."""
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError(f"sizes differ: {self.width}x{self.height} and "
                             f"{other.width}x{other.height}")
        return sum(abs(a - b) for a, b in zip(self.pixels, other.pixels)) / len(self.pixels)


def dark(p):
    return max(p) < 100


def screenshot(box=None):
    """The screen, or its rectangle (x, y, width, height)."""
    args = [IMPORT, "-window", "root"]
    if box:
        x, y, w, h = box
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    return Image.from_ppm(run(args + ["-depth", "8", "ppm:-"], env=x_env()).stdout)


def save_output(image, name):
    """Keeps a picture in the build's e2e folder."""
    path = OUTPUT_DIR / name
    image.save(path)
    return path


def check_golden(testcase, image, name, threshold):
    """Compares image with golden/<name>.png; VORTELA_UPDATE_GOLDEN=1 writes the golden."""
    path = GOLDEN_DIR / f"{name}.png"
    save_output(image, f"{name}.png")
    if os.environ.get("VORTELA_UPDATE_GOLDEN") == "1":
        image.save(path)
        return
    if not path.exists():
        testcase.fail(f"{path} is missing: make it with VORTELA_UPDATE_GOLDEN=1 and look at it")
    testcase.assertLess(image.mean_difference(Image.load(path)), threshold,
                        f"{name} differs from its golden picture (see {OUTPUT_DIR}/{name}.png)")


# ---------------------------------------------------------------- data files

def read_factor_file(path):
    """{symbol: [(energy, f1, f2), ...]} of a factor file, from the first record of each."""
    data = Path(path).read_bytes()
    records, position = {}, 0
    padding = "".join(map(chr, range(33)))
    while position + 6 <= len(data):
        symbol = data[position:position + 2].decode("latin-1").strip(padding).upper()
        count = max(struct.unpack_from("<i", data, position + 2)[0], 0)
        points = [struct.unpack_from("<3f", data, position + 6 + 12 * k) for k in range(count)]
        records.setdefault(symbol, points)
        position += 6 + 12 * count
    return records


def energy_column(energy, energy_min, energy_max, image_width=1008):
    """The main diagram's pixel column of an energy: 20 to the image's last column."""
    return 20 + (energy - energy_min) * (image_width - 1 - 20) / (energy_max - energy_min)


# ---------------------------------------------------------------- the program

class Window:
    def __init__(self, window_id):
        self.id = window_id

    def geometry(self):
        """(x, y, width, height) on the screen."""
        values = dict(item.split("=", 1) for item in
                      xdotool("getwindowgeometry", "--shell", self.id).split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def name(self):
        return xdotool("getwindowname", self.id).rstrip("\n")

    def screenshot(self):
        return screenshot(self.geometry())

    def focus(self):
        xdotool("windowfocus", "--sync", self.id)


class Program:
    """The real program, started in a working directory."""

    def __init__(self, workdir, settings, extra_path=None, command=None, environment=None):
        """command: the argument list that starts the program (default: the built one);
        environment: further variables for it."""
        env = x_env()
        env["QT_QPA_PLATFORM"] = "xcb"
        # Qt keeps settings (the file dialog's last folder) under XDG_CONFIG_HOME: a fresh
        # place for each run, so no run depends on an earlier one.
        env["XDG_CONFIG_HOME"] = str(settings / "config")
        env["XDG_RUNTIME_DIR"] = str(settings / "runtime")
        (settings / "runtime").mkdir(mode=0o700, parents=True, exist_ok=True)
        if extra_path:
            env["PATH"] = f"{extra_path}:{env['PATH']}"
        env.update(environment or {})
        self.log_path = settings / "program.log"
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(command or [str(PROGRAM)], cwd=workdir, env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        # The menu's pop-up is named like the program: never to be taken for a message box.
        self.menu_windows = set()

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process.poll() is None

    def check_alive(self, awaited):
        if not self.alive():
            raise AssertionError(f"the program ended (exit code {self.process.returncode}) "
                                 f"while waiting for {awaited}")

    def visible_windows(self, name=None):
        """Ids of this program's mapped windows, those named exactly name if given."""
        pattern = "." if name is None else f"^{re.escape(name)}$"
        output = xdotool("search", "--all", "--onlyvisible", "--pid", self.pid,
                         "--name", pattern, check=False)
        return [int(w) for w in output.split()]

    def find_windows(self, name):
        return [Window(w) for w in self.visible_windows(name) if w not in self.menu_windows]

    def wait_window(self, name, timeout=DEFAULT_TIMEOUT):
        def found():
            self.check_alive(f"the window {name!r}")
            windows = self.find_windows(name)
            return windows[0] if windows else None
        return wait_until(found, timeout, what=f"the window {name!r}")

    def wait_closed(self, window, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: not self.alive() or window.id not in self.visible_windows(),
                   timeout, what=f"window {window.id} to close")

    def any_message_box(self):
        """(caption, Window) of a message box that shows, or None."""
        for caption in MESSAGE_BOX_CAPTIONS:
            windows = self.find_windows(caption)
            if windows:
                return caption, windows[0]
        return None

    def message_box(self, timeout=DEFAULT_TIMEOUT):
        def found():
            self.check_alive("a message box")
            return self.any_message_box()
        return wait_until(found, timeout, what="a message box")

    def stop(self):
        stop_process(self.process)
        self.log.close()


def read_message_text(box):
    """The text of a message box, copied from its label, whose text can be selected."""
    x, y, _, _ = box.geometry()

    def copy():
        # The label lies right of the icon; its first line about 18 pixels down.
        xdotool("mousemove", x + 66, y + 18, "click", "1")
        key("ctrl+a", "ctrl+c")
    return copied_text(copy, "the message text on the clipboard")


def dismiss(box, program):
    """Presses Return in a message box and waits for it to close."""
    box.focus()
    key("Return")
    program.wait_closed(box)


class Scenario:
    """A working directory holding copies of the data files, and a stub `xdg-open` that
    records its folder and arguments, so no real editor starts. Use it in a with block: the
    program is stopped and the folder removed at the end, and on a failure a screenshot and
    the program's output are kept in the build's e2e/failures folder."""

    def __init__(self, name, files=DATA_FILES):
        self.name = name
        OUTPUT_DIR.mkdir(parents=True, exist_ok=True)
        self.root = Path(tempfile.mkdtemp(prefix=f"vortela-e2e-{name}-"))
        self.dir = self.root / "work"
        self.dir.mkdir()
        for file in files:
            shutil.copyfile(DATA_DIR / file, self.dir / file)
        self.bin = self.root / "bin"
        self.bin.mkdir()
        self.opener_log = self.root / "xdg-open.log"
        stub = self.bin / "xdg-open"
        stub.write_text(f'#!/bin/sh\nprintf "%s\\n" "$PWD" "$@" >> "{self.opener_log}"\n')
        stub.chmod(stub.stat().st_mode | stat.S_IXUSR)
        self.program = None

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            failures = OUTPUT_DIR / "failures"
            screenshot().save(failures / f"{self.name}.png")
            if self.program:
                shutil.copyfile(self.program.log_path, failures / f"{self.name}.log")
        self.close()

    def write(self, name, data):
        path = self.dir / name
        path.write_bytes(data if isinstance(data, bytes) else data.encode("latin-1"))
        return path

    def start(self, command=None, environment=None):
        self.program = Program(self.dir, self.root, extra_path=self.bin, command=command,
                               environment=environment)
        return self.program

    def start_main_window(self, command=None, environment=None):
        return MainWindow(self.start(command, environment))

    def opener_calls(self):
        return self.opener_log.read_text().splitlines() if self.opener_log.exists() else []

    def close(self):
        if self.program:
            self.program.stop()
        shutil.rmtree(self.root, ignore_errors=True)


# ---------------------------------------------------------------- the main window

# Places in the main window's client area (below the menu bar), from app/MainWindowLayout.h. The
# panels lie at selectionPanel (0, 0), readoutPanel (336, 0), edgePanel (336, 107), queryPanel (672, 0) and helpBar
# (0, 640); a control in a panel is placed from the panel's corner. Points are controls' centres.
CONTROLS = {
    "Del. Selection": (176 + 40, 148 + 15),
    "Draw": (176 + 40, 178 + 15),
    # The two radio items of dataSetChoice (8, 150, 161 x 60), below its caption; measured.
    "Brenann and Cowan data": (8 + 14, 177),
    "Sasaki data": (8 + 14, 196),
    "wavelengthBox": (672 + 98 + 30, 6 + 10),
    "energyBox": (672 + 234 + 30, 6 + 10),
    # "Display Differences" (113 x 25) at helpBar's corner: a point in its upper part.
    "Display Differences": (56, 640 + 6),
}
ELEMENT_COLUMN = (259, 4, 65, 205)  # elementColumn: one column of 92 rows, 13 pixels each
ELEMENT_ROW_HEIGHT = 13
ELEMENT_VISIBLE_ROWS = 15
GRID_FRAME = 2  # the sunken frame around a grid's cells
WHEEL_ROWS = 3  # rows one wheel step scrolls
DIAGRAM_IMAGE = (0, 218, 1008, 423)
READOUT_GRID = (336 + 45, 20, 240, 65)  # readoutGrid
EDGE_GRID = (336 + 3, 107 + 23, 323, 66)  # edgeGrid
RESULT_GRID = (672 + 48, 39, 240, 65)  # queryGrid
CLIENT_SIZE = (1010, 670)


class MainWindow:
    def __init__(self, program, timeout=DEFAULT_TIMEOUT, scale=1):
        """scale: the program's scale factor; places in the client area stay logical pixels."""
        self.program = program
        self.scale = scale
        self.window = program.wait_window(MAIN_WINDOW_NAME, timeout)
        self.x, self.y, self.width, self.height = self.window.geometry()
        self.client_x, self.client_y = self.x, self.y + self.menu_bar_height()

    def client_height(self):
        """The client area's height in logical pixels."""
        return (self.y + self.height - self.client_y) // self.scale

    def menu_bar_height(self):
        """The rows from the window's top to the top border of readoutPanel, the client area's first
        row, at x = 500 where the menu bar holds no text."""
        def border_row():
            column = screenshot((self.x + 500, self.y, 1, 60)).column(0)
            rows = [r for r, p in enumerate(column) if p == BLACK]
            return rows[0] if rows else None
        return wait_until(border_row, what="the main window's client area")

    def to_screen(self, cx, cy):
        return self.client_x + cx * self.scale, self.client_y + cy * self.scale

    def shot(self, box):
        """A screenshot of a client-area rectangle."""
        x, y = self.to_screen(box[0], box[1])
        return screenshot((x, y, box[2], box[3]))

    def click_at(self, cx, cy, button=1):
        xdotool("mousemove", *self.to_screen(cx, cy), "click", button)

    def click(self, control, button=1):
        self.click_at(*CONTROLS[control], button=button)

    def move_away(self):
        """Puts the pointer over the notice at the top left, where it does nothing."""
        xdotool("mousemove", *self.to_screen(100, 60))

    # -- the element column

    def element_row_centre(self, display_row):
        left, top, width, _ = ELEMENT_COLUMN
        return left + width // 2 - 8, top + GRID_FRAME + display_row * ELEMENT_ROW_HEIGHT + 6

    def add_element(self, atomic_number, slot_colour):
        """Scrolls the element column with the wheel until the element's row shows, clicks it
        and waits for the row to take its slot's colour."""
        row = atomic_number - 1
        xdotool("mousemove", *self.to_screen(*self.element_row_centre(0)))
        xdotool("click", "--repeat", 40, "--delay", 10, 4)  # back to the top
        steps = row // WHEEL_ROWS if row >= ELEMENT_VISIBLE_ROWS else 0
        if steps:
            xdotool("click", "--repeat", steps, "--delay", 10, 5)
        top_row = min(steps * WHEEL_ROWS, 92 - ELEMENT_VISIBLE_ROWS)
        cx, cy = self.element_row_centre(row - top_row)
        self.click_at(cx, cy)
        wait_until(lambda: self.shot((cx - 15, cy, 1, 1)).pixel(0, 0) == slot_colour,
                   what=f"element {atomic_number} to take its slot colour")

    def select(self, *atomic_numbers):
        for slot, z in enumerate(atomic_numbers):
            self.add_element(z, SLOT_COLOUR_1 if slot == 0 else SLOT_COLOUR_2)

    # -- the diagram

    def draw(self):
        """Presses Draw and waits for the diagram."""
        self.click("Draw")
        self.wait_drawn()

    def wait_drawn(self):
        """Waits for a drawing to end: the help line shows under the diagram."""
        def drawn():
            if self.program.any_message_box():
                raise AssertionError("a message box shows where a diagram was expected")
            # The help line's first row inside its border, 29 rows above the client's bottom.
            row = self.client_height() - 29
            return self.shot((400, row, 1, 1)).pixel(0, 0) == HELP_LINE_YELLOW
        wait_until(drawn, what="the diagram to be drawn")

    def diagram(self):
        return self.shot(DIAGRAM_IMAGE)

    def image_point(self, ix, iy):
        """Screen coordinates of a pixel of the diagram."""
        return self.to_screen(DIAGRAM_IMAGE[0] + ix, DIAGRAM_IMAGE[1] + iy)

    def drag(self, start, end, button=1):
        """Presses at start, moves to end in a few steps and releases there (diagram pixels)."""
        x0, y0 = self.image_point(*start)
        x1, y1 = self.image_point(*end)
        xdotool("mousemove", x0, y0, "mousedown", button)
        for k in range(1, 5):
            xdotool("mousemove", round(x0 + (x1 - x0) * k / 4), round(y0 + (y1 - y0) * k / 4))
        xdotool("mouseup", button)

    # -- the menu "&Results", by its access keys

    def menu(self, *keys):
        """Opens the menu "&Results" with Alt+R and presses keys in it."""
        self.window.focus()
        key("alt+r")
        # The menu opens under "Results", its first item marked.
        first_item = (self.client_x + 30, self.client_y + 10, 1, 1)
        wait_until(lambda: screenshot(first_item).pixel(0, 0) == MENU_HIGHLIGHT, timeout=5,
                   what="the menu Results to open")
        output = xdotool("search", "--all", "--pid", self.program.pid, "--name", "^vortela$",
                         check=False)
        self.program.menu_windows |= {int(w) for w in output.split()}
        key(*keys)

    def edit_results_file(self):
        self.menu("e")

    def print_diagram(self):
        self.menu("p")

    def print_screen(self):
        self.menu("r")

    def save_image(self):
        self.menu("s")

    # -- the query boxes

    def type_into(self, control, text, then="Return"):
        self.click(control)
        key("ctrl+a", "BackSpace")
        type_text(text)
        if then:
            key(then)

    def read_box(self, control):
        """The text of an edit box, selected and copied."""
        def copy():
            self.click(control)
            key("ctrl+a", "ctrl+c")
        return copied_text(copy, f"the text of {control}")
