#!/usr/bin/python3
"""f' and f'' from Python: vortela.factors on a million energies in one call, and on ten
thousand energies side by side with xraylib (Fi/Fii) and gemmi (cromer_liberman) called once
per energy, as a script does with them.

    PYTHONPATH=build/python VORTELA_DATA_DIR=build/data bench/python.py [RUNS]

Every figure is the median wall time of RUNS runs (default 7), with the median CPU time of the
process beside it; the load average is printed before and after, since the machine may be
shared. Not run by the tests."""

import os
import statistics
import sys
import time

import numpy as np

import vortela

try:
    import xraylib
except ImportError:  # Debian package python3-xraylib
    xraylib = None
try:
    import gemmi
except ImportError:  # Debian package python3-gemmi
    gemmi = None

ELEMENT = "Se"
Z = 34
LOW_EV, HIGH_EV = 5000.0, 30000.0


def median_seconds(work, runs):
    """(wall, CPU) seconds of one run of work, each the median of runs."""
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu = time.perf_counter(), time.process_time()
        work()
        walls.append(time.perf_counter() - wall)
        cpus.append(time.process_time() - cpu)
    return statistics.median(walls), statistics.median(cpus)


def xraylib_per_energy(energies):
    fi, fii = xraylib.Fi, xraylib.Fii
    for kev in energies / 1000:
        fi(Z, kev)
        fii(Z, kev)


def gemmi_per_energy(energies):
    cromer_liberman = gemmi.cromer_liberman
    for ev in energies:
        cromer_liberman(z=Z, energy=ev)


def ratios(mine, theirs):
    return mine[0] / theirs[0], mine[1] / theirs[1]


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    rng = np.random.default_rng(1)
    million = rng.uniform(LOW_EV, HIGH_EV, 1_000_000)
    ten_thousand = rng.uniform(LOW_EV, HIGH_EV, 10_000)
    print(f"{os.cpu_count()} cores, load average before: "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    vortela.factors(ELEMENT, ten_thousand)  # the first call maps the files

    rows = []
    for interpolate in (False, True):
        label = "interpolated" if interpolate else "nearest"
        seconds = median_seconds(lambda: vortela.factors(ELEMENT, million, "sasaki", interpolate),
                                 runs)
        rows.append((f"vortela.factors, 10^6 energies, {label}", seconds, None))
    mine = median_seconds(lambda: vortela.factors(ELEMENT, ten_thousand), runs)
    rows.append(("vortela.factors, 10^4 energies, nearest", mine, None))
    mine_interpolated = median_seconds(
        lambda: vortela.factors(ELEMENT, ten_thousand, interpolate=True), runs)
    rows.append(("vortela.factors, 10^4 energies, interpolated", mine_interpolated, None))
    if xraylib:
        theirs = median_seconds(lambda: xraylib_per_energy(ten_thousand), runs)
        rows.append(("xraylib.Fi + Fii per energy, 10^4 energies", theirs, ratios(mine, theirs)))
    else:
        print("xraylib is not installed (Debian package python3-xraylib)")
    if gemmi:
        theirs = median_seconds(lambda: gemmi_per_energy(ten_thousand), max(3, runs // 2))
        rows.append(("gemmi.cromer_liberman per energy, 10^4 energies", theirs,
                     ratios(mine, theirs)))
    else:
        print("gemmi is not installed (Debian package python3-gemmi)")

    for name, (wall, cpu), ratio in rows:
        against = (f"   vortela nearest / this: wall 1/{1 / ratio[0]:.0f}, CPU 1/{1 / ratio[1]:.0f}"
                   if ratio else "")
        print(f"{name:50s} {wall * 1000:9.3f} ms (CPU {cpu * 1000:9.3f} ms){against}")
    print(f"load average after: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
