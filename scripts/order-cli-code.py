#!/usr/bin/env python3
"""Writes cli/startup-order.txt: the functions and data that vortela-cli's usual requests touch,
in the order they are first touched, for the linker to place side by side.

A request of vortela-cli costs little more than the process itself, and much of that is the
pages the kernel maps in when the program first touches them: a page fault maps the 64 kB
around the address, so code that starts, parses and answers a request from a few places of
the program's 2 MB costs a fault for each. Placed together, it takes a few.

    scripts/order-cli-code.py [BUILD_DIR]      (default: build)

Runs vortela-cli (built, with its data files, in BUILD_DIR) under valgrind's lackey, which
lists every address read, written or executed; each address in the program is named by the
symbol that holds it (nm). The requests are the timed ones of bench/cli.sh first, then the
other commands. Run it again after a change that adds or renames functions on those paths;
a stale list only places less well, it never changes what the program does.
"""
import bisect
import os
import re
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
cli = os.path.join(build, "vortela-cli")
every_element = [str(z) for z in range(3, 93)]
requests = [
    ["values", "Fe", "Cu", "--energy", "7112"],
    ["values", "Fe", "Cu", "--energy", "7112", "--interpolate"],
    ["values", "Fe", "Cu", "--energy", "7112", "--data-set", "cromer-liberman"],
    ["values", "U", "--energy", "7112", "--data-set", "cromer-liberman"],
    ["values", *every_element, "--energy", "12000", "--data-set", "cromer-liberman"],
    ["values", "Fe", "--wavelength", "1.5", "--format", "csv"],
    ["table", "Fe", "Cu", "--format", "csv"],
    ["edges", "Se"],
    ["--help"],
]


def symbols():
    """(address, size, name, kind) of every sized symbol of the program, by address."""
    listing = subprocess.run(["nm", "-S", "--defined-only", cli], capture_output=True,
                             text=True, check=True).stdout
    found = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and int(fields[1], 16) > 0 and fields[2] in "tTwWrRdDbBvV":
            found.append((int(fields[0], 16), int(fields[1], 16), fields[3], fields[2]))
    return sorted(found)


# A string function of the C library and its family: the C library picks each one's form for
# the processor when the program starts, and under valgrind it picks an older form than a real
# processor does, so the newer forms of a family are placed where the one seen first is.
STRING_FORM = re.compile(r"^(__(?:mem|str|stp|wmem|wcs|raw)[a-z]*?)_(?:sse|avx|evex)")
NEWER_FORM = re.compile(r"^(__(?:mem|str|stp|wmem|wcs|raw)[a-z]*?)_(?:evex|avx512|avx2)")


def touched(arguments, table, starts, families, seen, order):
    """Adds the symbols a run of the request touches, first touch first."""

    def add(name):
        if name in seen:
            return
        seen.add(name)
        order.append(name)
        form = STRING_FORM.match(name)
        for sibling in families.get(form.group(1), []) if form else []:
            add(sibling)

    with tempfile.NamedTemporaryFile(suffix=".lackey") as log:
        subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes",
                        f"--log-file={log.name}", cli, *arguments],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, VORTELA_DATA_DIR=os.path.join(build, "data")))
        for line in open(log.name, errors="replace"):
            fields = line.split()
            if len(fields) != 2 or fields[0] not in ("I", "L", "S", "M"):
                continue
            address = int(fields[1].split(",")[0], 16)
            k = bisect.bisect_right(starts, address) - 1
            if k >= 0 and address < table[k][0] + table[k][1]:
                add(table[k][2])


def main():
    table = symbols()
    starts = [entry[0] for entry in table]
    families = {}
    for _, _, name, kind in table:
        if kind in "tT" and (form := NEWER_FORM.match(name)):
            families.setdefault(form.group(1), []).append(name)
    seen, order = set(), []
    for arguments in requests:
        touched(arguments, table, starts, families, seen, order)
    target = os.path.join(root, "cli", "startup-order.txt")
    with open(target, "w") as out:
        out.write("".join(name + "\n" for name in order))
    print(f"{target}: {len(order)} symbols")


main()
