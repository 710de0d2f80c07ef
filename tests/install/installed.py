"""An install of the built program into a temporary folder, shared by the install tests."""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402  (the e2e helpers drive the installed window too)

APP_ID = "io.github.vortela.Vortela"
PREFIX = "/usr/local"  # any prefix: the program finds its data relative to itself
DATA_FILES = ("brcow.an", "sasaki.an", "wedges.txt", "henke.an", "crolib.an", "chantler.an")


class InstallTree:
    """`cmake --install BUILD --prefix PREFIX` with DESTDIR set to a fresh temporary folder.

    Installed as the one component every rule belongs to, so that the manifest written is
    install_manifest_Unspecified.txt and the user's install_manifest.txt, which uninstalls the
    user's own install, stays as it was."""

    def __init__(self):
        self.destdir = Path(tempfile.mkdtemp(prefix="vortela-install-"))
        result = subprocess.run(
            ["cmake", "--install", str(harness.BUILD_DIR), "--prefix", PREFIX,
             "--component", "Unspecified"],
            env=dict(os.environ, DESTDIR=str(self.destdir)), capture_output=True, text=True,
            timeout=120)
        if result.returncode != 0:
            self.remove()
            raise AssertionError(f"cmake --install failed:\n{result.stdout}{result.stderr}")
        self.prefix = self.destdir / PREFIX.lstrip("/")

    def path(self, relative):
        return self.prefix / relative

    def files(self):
        """Every file and link under the prefix, relative to it."""
        return sorted(str(p.relative_to(self.prefix)) for p in self.prefix.rglob("*")
                      if not p.is_dir())

    def remove(self):
        shutil.rmtree(self.destdir, ignore_errors=True)


def png_size(path):
    """(width, height) from a PNG's header."""
    data = Path(path).read_bytes()[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def without_display(env=None):
    """The environment with no display of any kind."""
    env = dict(env or os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env
