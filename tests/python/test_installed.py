"""The module as `cmake --install` puts it under a prefix: beside its type stub, in the folder
the interpreter searches for that prefix, and finding the installed data from any working folder.

The installs go to temporary folders (a DESTDIR, or a temporary home for the per-user prefix)
and leave the build's install_manifest.txt, which the user uninstalls by, as it was."""

import os
import shutil
import subprocess
import sys
import sysconfig
import tempfile
from pathlib import Path

import pytest

BUILD_DIR = Path(os.environ["VORTELA_BUILD_DIR"])
MANIFEST = BUILD_DIR / "install_manifest.txt"
PREFIX = "/opt/vortela"  # a prefix the interpreter does not search: the module goes with PYTHONPATH


def manifest_state():
    return MANIFEST.read_bytes() if MANIFEST.exists() else None


def cmake_install(prefix, environment):
    """The install the README gives, as its own component so the user's manifest stays."""
    result = subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", str(prefix),
                             "--component", "Unspecified"],
                            env=environment, capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stdout + result.stderr


def clean_environment(**extra):
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("VORTELA_DATA_DIR", "PYTHONPATH", "PYTHONUSERBASE")}
    environment.update(extra)
    return environment


@pytest.fixture(scope="module")
def manifest_before():
    return manifest_state()


@pytest.fixture(scope="module")
def installed(manifest_before):
    destdir = Path(tempfile.mkdtemp(prefix="vortela-python-install-"))
    try:
        cmake_install(PREFIX, dict(os.environ, DESTDIR=str(destdir)))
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


IMPORT_SCRIPT = ("import vortela; print(vortela.__file__); "
                 "print(repr(vortela.factors('Fe', 8000))); print(vortela.edges('Fe')['K'])")


def check_answers(stdout, root):
    """The installed module's answers, read from its own data, are the build tree's."""
    module, values, edge = stdout.splitlines()
    assert Path(module).is_relative_to(root), module
    import vortela  # the build tree's, on the build's data
    assert values == repr(vortela.factors("Fe", 8000))
    assert float(edge) == vortela.edges("Fe")["K"]


def test_imports_and_answers_from_an_empty_folder(installed, tmp_path):
    environment = clean_environment(PYTHONPATH=str(installed / platform_folder()))
    result = subprocess.run([sys.executable, "-c", IMPORT_SCRIPT], cwd=tmp_path, env=environment,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    check_answers(result.stdout, installed)
    # Nothing there but what the module read.
    assert list(tmp_path.iterdir()) == []


def searched_folders(environment, folder):
    """sys.path of the interpreter started from an empty folder, as a user starts it."""
    script = "import sys; print('\\n'.join(sys.path))"
    result = subprocess.run([sys.executable, "-c", script], cwd=folder, env=environment,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    return [os.path.realpath(entry) for entry in result.stdout.splitlines() if entry]


def test_per_user_install_imports_with_nothing_set(manifest_before, tmp_path):
    # The README's `cmake --install build --prefix ~/.local`, for a user whose home is a
    # temporary folder: the interpreter, started as that user starts it, finds the module.
    home = tmp_path / "home"
    empty = tmp_path / "empty"
    empty.mkdir()
    home.mkdir()
    environment = clean_environment(HOME=str(home))
    cmake_install(home / ".local", environment)
    result = subprocess.run([sys.executable, "-c", IMPORT_SCRIPT], cwd=empty, env=environment,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    check_answers(result.stdout, home / ".local")
    assert list(empty.iterdir()) == []


@pytest.mark.parametrize("prefix", ["/usr/local", "/usr"])
def test_system_install_lands_in_a_searched_folder(manifest_before, tmp_path, prefix):
    # The README's `sudo cmake --install build --prefix /usr/local` and the package's /usr,
    # into a DESTDIR: the module's folder, read without the DESTDIR, is one the interpreter
    # searches from an empty folder, and the module imports from it and finds its data.
    destdir = tmp_path / "destdir"
    empty = tmp_path / "empty"
    empty.mkdir()
    cmake_install(prefix, dict(os.environ, DESTDIR=str(destdir)))
    modules = list(destdir.rglob("vortela.*.so"))
    assert len(modules) == 1, modules
    folder = modules[0].parent
    assert (folder / "vortela.pyi").exists()
    as_installed = "/" + str(folder.relative_to(destdir))
    assert os.path.realpath(as_installed) in searched_folders(clean_environment(), empty)
    result = subprocess.run([sys.executable, "-c", IMPORT_SCRIPT], cwd=empty,
                            env=clean_environment(PYTHONPATH=str(folder)),
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    check_answers(result.stdout, destdir)


def test_plot_starts_the_installed_picture_program(installed, tmp_path):
    environment = clean_environment(PYTHONPATH=str(installed / platform_folder()))
    script = "import vortela; vortela.plot('Se', 'se.svg', style='paper')"
    result = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, env=environment,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    assert "Se (Sasaki) f\u2032" in (tmp_path / "se.svg").read_text()


def test_installs_leave_the_users_manifest(installed, manifest_before):
    # Runs after the installs above: uninstalling by the manifest removes the user's install.
    assert manifest_state() == manifest_before
