"""What the module's tests share: vortela-cli to compare with, and small factor files."""

import csv
import io
import os
import struct
import subprocess
from pathlib import Path

import pytest

CLI = os.environ.get("VORTELA_CLI", "vortela-cli")
DATA_DIR = Path(os.environ.get("VORTELA_DATA_DIR", "data"))


def run_cli(*arguments, data=None):
    """vortela-cli with an argument list; the data folder is VORTELA_DATA_DIR unless `data`."""
    command = [CLI, *map(str, arguments)]
    if data is not None:
        command += ["--data", str(data)]
    return subprocess.run(command, capture_output=True, text=True, timeout=60)


def cli_rows(*arguments, data=None):
    """The rows of a csv answer of vortela-cli, each a list of texts, without the heading."""
    result = run_cli(*arguments, "--format", "csv", data=data)
    assert result.returncode == 0, result.stderr
    return list(csv.reader(io.StringIO(result.stdout)))[1:]


def cli_error(*arguments, data=None):
    """The one line vortela-cli writes to standard error for a request it refuses."""
    result = run_cli(*arguments, data=data)
    assert result.returncode != 0, f"vortela-cli accepted {arguments}"
    return result.stderr.rstrip("\n")


def factor_file(records):
    """The bytes of a factor file: per record a 2-byte symbol, the count and (E, f', f'')
    points as little-endian float32; a record may say more points than it holds."""
    data = b""
    for symbol, points, *count in records:
        data += symbol.encode().ljust(2)[:2] + struct.pack("<i", count[0] if count else len(points))
        for point in points:
            data += struct.pack("<3f", *point)
    return data


@pytest.fixture
def data_folder(tmp_path):
    """A folder of the build's data files as links, for a test to replace one of them."""
    for name in os.listdir(DATA_DIR):
        if name.endswith(".an") or name == "wedges.txt":
            (tmp_path / name).symlink_to(DATA_DIR / name)
    return tmp_path
