"""The module as `cmake --install` puts it under a prefix: beside its type stub, in the
interpreter's platform folder, and finding the installed data from any working folder."""

import os
import shutil
import subprocess
import sys
import sysconfig
import tempfile
from pathlib import Path

import pytest

BUILD_DIR = Path(os.environ["VORTELA_BUILD_DIR"])
PREFIX = "/opt/vortela"  # any prefix: the module finds the data relative to itself


@pytest.fixture(scope="module")
def installed():
    destdir = Path(tempfile.mkdtemp(prefix="vortela-python-install-"))
    try:
        result = subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", PREFIX],
                                env=dict(os.environ, DESTDIR=str(destdir)),
                                capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, result.stdout + result.stderr
        yield destdir / PREFIX.lstrip("/")
    finally:
        shutil.rmtree(destdir, ignore_errors=True)


def platform_folder():
    """Where this interpreter's installs put modules, relative to the prefix."""
    scheme = ("deb_system" if "deb_system" in sysconfig.get_scheme_names()
              else sysconfig.get_default_scheme())
    folder = sysconfig.get_path("platlib", scheme, vars={"base": "/p", "platbase": "/p"})
    return os.path.relpath(folder, "/p")


def test_module_and_stub_in_the_platform_folder(installed):
    folder = installed / platform_folder()
    modules = list(folder.glob("vortela.*.so"))
    assert len(modules) == 1, sorted(p.name for p in folder.iterdir())
    assert modules[0].name.endswith(sysconfig.get_config_var("EXT_SUFFIX"))
    assert (folder / "vortela.pyi").read_text() == (BUILD_DIR / "python/vortela.pyi").read_text()


def test_imports_and_answers_from_an_empty_folder(installed, tmp_path):
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("VORTELA_DATA_DIR", "PYTHONPATH")}
    environment["PYTHONPATH"] = str(installed / platform_folder())
    script = ("import vortela; print(vortela.__file__); "
              "print(repr(vortela.factors('Fe', 8000))); print(vortela.edges('Fe')['K'])")
    result = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, env=environment,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    module, values, edge = result.stdout.splitlines()
    assert Path(module).is_relative_to(installed)
    import vortela  # the build tree's, on the build's data
    assert values == repr(vortela.factors("Fe", 8000))
    assert float(edge) == vortela.edges("Fe")["K"]
    # Nothing there but what the module read.
    assert list(tmp_path.iterdir()) == []


def test_plot_starts_the_installed_picture_program(installed, tmp_path):
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("VORTELA_DATA_DIR", "PYTHONPATH")}
    environment["PYTHONPATH"] = str(installed / platform_folder())
    script = "import vortela; vortela.plot('Se', 'se.svg', style='paper')"
    result = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, env=environment,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    assert "Se (Sasaki) f\u2032" in (tmp_path / "se.svg").read_text()
