"""The Debian package: made by cpack, checked by lintian, unpacked with dpkg-deb, and installed
and removed by dpkg in a scratch root of its own (never on this machine)."""

import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from installed import APP_ID, DATA_FILES, harness

# Every lintian warning the package may carry, with the reason it is left. Errors fail always;
# a warning not listed here fails too, so that each one is looked at.
ACCEPTED_WARNINGS = {}

package = None
workdir = None
MANIFEST = harness.BUILD_DIR / "install_manifest.txt"
manifest_before = None


def manifest_state():
    return MANIFEST.read_bytes() if MANIFEST.exists() else None


def setUpModule():
    global package, workdir, manifest_before
    manifest_before = manifest_state()
    workdir = Path(tempfile.mkdtemp(prefix="vortela-package-"))
    result = subprocess.run(
        ["cpack", "-G", "DEB", "--config", str(harness.BUILD_DIR / "CPackConfig.cmake"),
         "-B", str(workdir / "out")],
        capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise AssertionError(f"cpack failed:\n{result.stdout}{result.stderr}")
    debs = list((workdir / "out").glob("*.deb"))
    if len(debs) != 1:
        raise AssertionError(f"cpack made {debs}, not one package")
    package = debs[0]


def tearDownModule():
    shutil.rmtree(workdir, ignore_errors=True)


def field(name):
    return subprocess.run(["dpkg-deb", "--field", str(package), name], capture_output=True,
                          text=True, check=True).stdout.strip()


class DebianPackageTest(unittest.TestCase):
    def test_lintian_finds_no_error_and_no_unexplained_warning(self):
        result = subprocess.run(["lintian", "--no-tag-display-limit", str(package)],
                                capture_output=True, text=True, timeout=600)
        output = result.stdout + result.stderr
        self.assertEqual(result.returncode, 0, output)
        self.assertNotRegex(output, r"(?m)^E: ", output)
        warnings = set(re.findall(r"(?m)^W: \S+: (\S+)", output))
        self.assertEqual(warnings - ACCEPTED_WARNINGS.keys(), set(), output)

    def test_making_the_package_leaves_the_users_manifest(self):
        # The README's uninstall reads build/install_manifest.txt: a package made since must not
        # have put its own files there.
        self.assertEqual(manifest_state(), manifest_before)

    def test_control_fields(self):
        self.assertEqual(package.name, f"vortela_{field('Version')}_{field('Architecture')}.deb")
        depends = field("Depends")
        # From dpkg-shlibdeps, and the plugins it cannot see.
        for name in ("libc6", "libqt6widgets6", "libqt6printsupport6", "qt6-qpa-plugins",
                     "fonts-liberation"):
            self.assertRegex(depends, rf"(^|, ){re.escape(name)}\b", depends)
        self.assertEqual(field("Section"), "science")
        if (harness.BUILD_DIR / "python").is_dir():
            # The Python module's interpreter and numpy: the package holds the module.
            self.assertRegex(depends, r"python3 \(>= 3\.\d+\), python3 \(<< 3\.\d+\)")
            self.assertIn("python3-numpy", depends)
            self.assertNotIn("python3", field("Recommends"))

    def test_the_unpacked_tree(self):
        root = workdir / "unpacked"
        subprocess.run(["dpkg-deb", "-x", str(package), str(root)], check=True, timeout=60)
        files = sorted(str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir())
        self.assertTrue(all(name.startswith("usr/") for name in files), files)
        for name in ["usr/bin/vortela",
                     *(f"usr/share/vortela/{data}" for data in DATA_FILES),
                     f"usr/share/applications/{APP_ID}.desktop",
                     f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
                     f"usr/share/icons/hicolor/48x48/apps/{APP_ID}.png",
                     f"usr/share/icons/hicolor/256x256/apps/{APP_ID}.png",
                     f"usr/share/metainfo/{APP_ID}.metainfo.xml",
                     "usr/share/man/man1/vortela.1.gz", "usr/share/man/man1/vortela-cli.1.gz",
                     "usr/share/doc/vortela/copyright", "usr/share/doc/vortela/changelog.gz",
                     "usr/share/lintian/overrides/vortela"]:
            self.assertIn(name, files)
        if (harness.BUILD_DIR / "vortela-cli").exists():
            self.assertIn("usr/bin/vortela-cli", files)
        for name in DATA_FILES:
            self.assertEqual((root / "usr/share/vortela" / name).read_bytes(),
                             (harness.DATA_DIR / name).read_bytes(), name)
        # The Python module, where Debian's python3 looks, with its type stub; it imports from
        # the unpacked tree and reads the data files unpacked beside it.
        modules = [name for name in files
                   if re.fullmatch(r"usr/lib/python3/dist-packages/vortela\.cpython-.*\.so", name)]
        if (harness.BUILD_DIR / "python").is_dir():
            self.assertEqual(len(modules), 1, files)
            self.assertIn("usr/lib/python3/dist-packages/vortela.pyi", files)
            result = subprocess.run(
                ["/usr/bin/python3", "-c", "import vortela; print(vortela.factors('Se', 12658))"],
                capture_output=True, text=True, timeout=60, cwd=workdir,
                env={"PATH": "/usr/bin:/bin", "PYTHONPATH": str(root / Path(modules[0]).parent)})
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertRegex(result.stdout, r"^\(-?\d+\.\d+, \d+\.\d+\)\n$")
        # Nothing runs at install or removal, so the package installs and removes cleanly.
        control = subprocess.run(["dpkg-deb", "--ctrl-tarfile", str(package)],
                                 capture_output=True, check=True).stdout
        listing = subprocess.run(["tar", "-t"], input=control, capture_output=True,
                                 check=True).stdout.decode().split()
        self.assertEqual(sorted(Path(n).name for n in listing if Path(n).name),
                         ["control", "md5sums"])
        # The unpacked program answers, stripped as it is.
        version = subprocess.run([str(root / "usr/bin/vortela"), "--version"],
                                 capture_output=True, text=True, timeout=30)
        self.assertEqual(version.stdout, f"vortela {field('Version')}\n")

    def test_installs_and_removes_cleanly_in_a_scratch_root(self):
        # dpkg with its own root and database in a temporary folder: the machine's own
        # packages and files are not touched. The dependencies are not there, hence
        # --force-depends; nothing else may need forcing.
        root = workdir / "root"
        (root / "var/lib/dpkg/info").mkdir(parents=True)
        (root / "var/lib/dpkg/updates").mkdir()
        (root / "var/lib/dpkg/status").touch()
        dpkg = ["dpkg", f"--root={root}", "--force-script-chrootless", "--force-not-root"]
        install = subprocess.run([*dpkg, "--force-depends", "--install", str(package)],
                                 capture_output=True, text=True, timeout=120)
        self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
        self.assertTrue((root / "usr/bin/vortela").exists())
        self.assertTrue((root / f"usr/share/applications/{APP_ID}.desktop").exists())
        remove = subprocess.run([*dpkg, "--remove", "vortela"], capture_output=True, text=True,
                                timeout=120)
        self.assertEqual(remove.returncode, 0, remove.stdout + remove.stderr)
        left = [str(p.relative_to(root)) for p in root.rglob("*")
                if not str(p.relative_to(root)).startswith("var")]
        self.assertEqual(left, [], "removal leaves nothing of the package")


if __name__ == "__main__":
    unittest.main()
