"""The install tree: what `cmake --install` puts where, that the desktop validates it, and that
the installed window and command line work from a folder without the data files."""

import gzip
import os
import re
import shutil
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

from installed import APP_ID, DATA_FILES, InstallTree, harness, png_size, without_display

tree = None


def setUpModule():
    global tree
    tree = InstallTree()


def tearDownModule():
    tree.remove()


class InstallTreeTest(unittest.TestCase):
    def test_every_file_in_its_place(self):
        expected = [
            "bin/vortela",
            *(f"share/vortela/{name}" for name in DATA_FILES),
            f"share/applications/{APP_ID}.desktop",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            f"share/icons/hicolor/48x48/apps/{APP_ID}.png",
            f"share/icons/hicolor/256x256/apps/{APP_ID}.png",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            "share/man/man1/vortela.1.gz",
            "share/man/man1/vortela-cli.1.gz",
            "share/doc/vortela/copyright",
        ]
        files = tree.files()
        for name in expected:
            self.assertIn(name, files)
        self.assertTrue(os.access(tree.path("bin/vortela"), os.X_OK))
        for name in DATA_FILES:
            self.assertEqual(tree.path(f"share/vortela/{name}").read_bytes(),
                             (harness.DATA_DIR / name).read_bytes(), name)
        for size in (48, 256):
            self.assertEqual(png_size(tree.path(
                f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")), (size, size))
        for page in ("vortela.1.gz", "vortela-cli.1.gz"):
            text = gzip.decompress(tree.path(f"share/man/man1/{page}").read_bytes()).decode()
            self.assertNotIn("@", text.split("\n", 1)[0], f"{page}: the version is filled in")

    def test_desktop_entry_and_metainfo_validate(self):
        desktop = tree.path(f"share/applications/{APP_ID}.desktop")
        metainfo = tree.path(f"share/metainfo/{APP_ID}.metainfo.xml")
        for command in (["desktop-file-validate", str(desktop)],
                        ["appstreamcli", "validate", "--no-net", str(metainfo)]):
            with self.subTest(command[0]):
                result = subprocess.run(command, capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertNotRegex(result.stdout + result.stderr, r"(?m)^(E|W): |error:")
        entry = dict(line.split("=", 1) for line in desktop.read_text().splitlines()
                     if "=" in line)
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Categories"], "Science;Physics;Education;")
        self.assertTrue(tree.path(f"bin/{entry['Exec'].split()[0]}").exists())
        # The newest release the metainfo names is the program's own version.
        version = subprocess.run([str(tree.path("bin/vortela")), "--version"],
                                 capture_output=True, text=True, timeout=30,
                                 env=without_display()).stdout.split()[-1]
        releases = re.findall(r'<release version="([^"]+)"', metainfo.read_text())
        self.assertEqual(releases[0], version)

    def test_version_and_help_need_no_display(self):
        program = str(tree.path("bin/vortela"))
        version = subprocess.run([program, "--version"], capture_output=True, text=True,
                                 timeout=30, env=without_display())
        self.assertEqual(version.returncode, 0, version.stderr)
        self.assertRegex(version.stdout, r"^vortela \d+\.\d+\.\d+\n$")
        usage = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30,
                               env=without_display())
        self.assertEqual(usage.returncode, 0, usage.stderr)
        self.assertIn("Usage: vortela", usage.stdout)
        self.assertIn(str(tree.path("share/vortela")), usage.stdout,
                      "the help names the installed data folder")

    @unittest.skipUnless((harness.BUILD_DIR / "vortela-cli").exists(), "no command line built")
    def test_command_line_from_an_empty_folder(self):
        work = Path(tempfile.mkdtemp(prefix="vortela-install-cli-"))
        try:
            cli = str(tree.path("bin/vortela-cli"))
            env = without_display()
            env.pop("VORTELA_DATA_DIR", None)
            values = subprocess.run([cli, "values", "Fe", "--energy", "8000", "--format", "csv"],
                                    cwd=work, capture_output=True, text=True, timeout=30, env=env)
            self.assertEqual(values.returncode, 0, values.stderr)
            self.assertRegex(values.stdout, r"(?m)^Fe,")
            plot = subprocess.run([cli, "plot", "Fe", "--out", "fe.png"], cwd=work,
                                  capture_output=True, text=True, timeout=60, env=env)
            self.assertEqual(plot.returncode, 0, plot.stderr)
            self.assertEqual(png_size(work / "fe.png"), (1008, 423))
        finally:
            shutil.rmtree(work, ignore_errors=True)


class InstalledWindowTest(unittest.TestCase):
    """The installed window, started from an empty folder as a desktop menu starts it."""

    def draw_fe_and_write_results(self, scenario, command, environment):
        main = scenario.start_main_window(command, environment)
        self.assertIsNone(main.program.any_message_box(), "no warning about missing files")
        main.select(26)
        main.draw()
        self.assertGreater(main.diagram().count(harness.BLUE), 500, "Fe's curves are drawn")
        main.edit_results_file()
        return main

    def expect_results(self, path):
        harness.wait_until(path.exists, what=f"{path}")
        text = path.read_bytes().decode("ascii")
        self.assertTrue(text.startswith("\r\nAnomalous scattering factor for Fe (Sasaki)\r\n"))

    def test_draws_from_the_installed_data_and_writes_results_here(self):
        with harness.Scenario("installed", files=()) as scenario:
            self.draw_fe_and_write_results(scenario, [str(tree.path("bin/vortela"))], {})
            self.expect_results(scenario.dir / "ano.out")
            harness.wait_until(scenario.opener_calls, what="the editor to be started")
            self.assertEqual(scenario.opener_calls(), [str(scenario.dir), "ano.out"])
            self.assertIsNone(scenario.program.any_message_box())

    def test_the_desktop_entry_works_in_the_user_folder_and_keeps_the_users_file(self):
        # The menu starts the window in the home folder, where a file of the user's may be
        # called ano.out: the entry's command works in the per-user folder instead.
        desktop = tree.path(f"share/applications/{APP_ID}.desktop")
        exec_line = next(line.split("=", 1)[1] for line in desktop.read_text().splitlines()
                         if line.startswith("Exec="))
        program, *arguments = exec_line.split()
        with harness.Scenario("installed-desktop-entry", files=()) as scenario:
            users_file = scenario.write("ano.out", "my own notes\n")
            data_home = scenario.root / "data-home"
            self.draw_fe_and_write_results(
                scenario, [str(tree.path(f"bin/{program}")), *arguments],
                {"XDG_DATA_HOME": str(data_home)})
            results = data_home / "vortela" / "ano.out"
            self.expect_results(results)
            self.assertEqual(os.readlink(f"/proc/{scenario.program.pid}/cwd"),
                             str(results.parent))
            self.assertEqual(stat.S_IMODE(results.parent.stat().st_mode), 0o700)
            self.assertEqual(users_file.read_text(), "my own notes\n")
            harness.wait_until(scenario.opener_calls, what="the editor to be started")
            self.assertEqual(scenario.opener_calls(), [str(results.parent), "ano.out"])
            self.assertIsNone(scenario.program.any_message_box())

    def test_a_folder_it_cannot_write_sends_results_to_the_user_folder(self):
        with harness.Scenario("installed-read-only", files=()) as scenario:
            data_home = scenario.root / "data-home"
            program = str(tree.path("bin/vortela"))
            if os.geteuid() == 0:
                # Root writes through any mode bits: the folder becomes a read-only mount, in a
                # mount namespace of the program's own that ends with it. The program enters
                # the folder again, now through the read-only mount.
                command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                           'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && '
                           'cd "$1" && exec "$2"', "sh", str(scenario.dir), program]
            else:
                scenario.dir.chmod(0o555)
                command = [program]
            try:
                main = self.draw_fe_and_write_results(
                    scenario, command, {"XDG_DATA_HOME": str(data_home)})
                results = data_home / "vortela" / "ano.out"
                caption, box = main.program.message_box()
                self.assertEqual(caption, "Warning")
                self.assertEqual(harness.read_message_text(box),
                                 f"The folder {scenario.dir} cannot be written: the results "
                                 f"file is written to {results} instead.")
                harness.dismiss(box, main.program)
                self.expect_results(results)
                harness.wait_until(scenario.opener_calls, what="the editor to be started")
                self.assertEqual(scenario.opener_calls(), [str(results.parent), "ano.out"])
                self.assertEqual(list(scenario.dir.iterdir()), [])
                # Told once: the next write goes to the same place without a word.
                scenario.opener_log.unlink()
                main.edit_results_file()
                harness.wait_until(scenario.opener_calls, what="the editor to be started again")
                self.assertIsNone(main.program.any_message_box())
            finally:
                scenario.dir.chmod(0o755)


if __name__ == "__main__":
    unittest.main()
