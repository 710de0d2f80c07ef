#!/usr/bin/python3
"""f' and f'' from Python, as a notebook calls them: vortela.factors on 10^4, 10^5 and 10^6
energies in one call, side by side with xraylib (Fi/Fii) and gemmi (cromer_liberman) called
once per energy on the same 10^4 energies.

    PYTHONPATH=build/python VORTELA_DATA_DIR=$PWD/build/data bench/python.py [RUNS]

The calls are interleaved: each of RUNS rounds (default 9) makes every vortela call once, then
the xraylib loop, then the gemmi loop, so that each vortela call finds the processor's caches as
the peers left them, as in a script that mixes the libraries, and a change in the machine's load
falls on all of them. Every figure is the median over the rounds of the wall time and of the
process's CPU time; the ratios are those of the medians. The load average is printed before and
after, since the machine may be shared.

numpy's `energies * 2` on the same 10^4 energies is timed in the same place of each round, as
a floor: no call that reads the energies and gives back an array can cost less.

The first call of a process is timed on its own, in a fresh interpreter each time (three of
them): it reads the data file and, for a large array, has the kernel supply the result's memory
for the first time. Not run by the tests."""

import os
import statistics
import subprocess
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
# At most this CPU time a vortela call may take, as a fraction of xraylib's per-energy loop on
# the same 10^4 energies, and at most this many ns an energy on 10^5 energies.
XRAYLIB_RATIO_GOAL = 1 / 100
NS_PER_ENERGY_GOAL = 10.0


def timed(work):
    """(wall, CPU) seconds of one run of work."""
    wall, cpu = time.perf_counter(), time.process_time()
    work()
    return time.perf_counter() - wall, time.process_time() - cpu


def xraylib_per_energy(energies):
    fi, fii = xraylib.Fi, xraylib.Fii
    for kev in energies / 1000:
        fi(Z, kev)
        fii(Z, kev)


def gemmi_per_energy(energies):
    cromer_liberman = gemmi.cromer_liberman
    for ev in energies:
        cromer_liberman(z=Z, energy=ev)


FIRST_CALL = """
import sys, time
import numpy as np
import vortela
energies = np.random.default_rng(1).uniform(%r, %r, int(sys.argv[1]))
times = []
for _ in range(2):
    wall, cpu = time.perf_counter(), time.process_time()
    vortela.factors(%r, energies)
    times.append((time.perf_counter() - wall, time.process_time() - cpu))
print(*times[0], *times[1])
""" % (LOW_EV, HIGH_EV, ELEMENT)


def first_calls(size, processes=3):
    """Median (wall, CPU) seconds of the first and of the second factors call on `size` energies
    in fresh interpreters."""
    runs = []
    for _ in range(processes):
        out = subprocess.run([sys.executable, "-c", FIRST_CALL, str(size)], check=True,
                             capture_output=True, text=True).stdout
        runs.append(list(map(float, out.split())))
    return [statistics.median(run[k] for run in runs) for k in range(4)]


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 9
    rng = np.random.default_rng(1)
    sizes = {"10^4": 10_000, "10^5": 100_000, "10^6": 1_000_000}
    energies = {name: rng.uniform(LOW_EV, HIGH_EV, size) for name, size in sizes.items()}
    print(f"{os.cpu_count()} cores, load average before: "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}")

    first = {name: first_calls(sizes[name]) for name in ("10^4", "10^6")}
    vortela.factors(ELEMENT, energies["10^4"])  # the first call reads the data file
    vortela.factors(ELEMENT, energies["10^4"], interpolate=True)

    work = {}
    for name in sizes:
        for interpolate in (False, True):
            label = (f"vortela.factors, {name} energies, "
                     f"{'interpolated' if interpolate else 'nearest'}")
            work[label] = (lambda e=energies[name], i=interpolate:
                           vortela.factors(ELEMENT, e, interpolate=i))
    # The least a call can cost that reads the 10^4 energies and gives back an array: numpy's
    # own product, in the same place of the round, as a floor for the figure above.
    work["numpy energies * 2, 10^4 energies"] = lambda: np.multiply(energies["10^4"], 2.0)
    if xraylib:
        work["xraylib.Fi + Fii per energy, 10^4 energies"] = (
            lambda: xraylib_per_energy(energies["10^4"]))
    else:
        print("xraylib is not installed (Debian package python3-xraylib)")
    if gemmi:
        work["gemmi.cromer_liberman per energy, 10^4 energies"] = (
            lambda: gemmi_per_energy(energies["10^4"]))
    else:
        print("gemmi is not installed (Debian package python3-gemmi)")

    times = {label: [] for label in work}
    for _ in range(runs):
        for label, call in work.items():
            times[label].append(timed(call))
    medians = {label: (statistics.median(t[0] for t in runs_),
                       statistics.median(t[1] for t in runs_))
               for label, runs_ in times.items()}

    print(f"medians of {runs} interleaved rounds:")
    for label, (wall, cpu) in medians.items():
        print(f"  {label:52s} {wall * 1000:9.3f} ms (CPU {cpu * 1000:9.3f} ms)")
    mine = medians["vortela.factors, 10^4 energies, nearest"]
    for peer in ("xraylib.Fi + Fii per energy, 10^4 energies",
                 "gemmi.cromer_liberman per energy, 10^4 energies"):
        if peer in medians:
            theirs = medians[peer]
            print(f"10^4 energies, vortela nearest against {peer.split()[0]}: "
                  f"wall 1/{theirs[0] / mine[0]:.0f}, CPU 1/{theirs[1] / mine[1]:.0f}")
    if "xraylib.Fi + Fii per energy, 10^4 energies" in medians:
        theirs = medians["xraylib.Fi + Fii per energy, 10^4 energies"][1]
        ratio = mine[1] / theirs
        verdict = "within the goal" if ratio <= XRAYLIB_RATIO_GOAL else "OVER THE GOAL"
        print(f"  CPU-time ratio against xraylib {ratio:.4f} "
              f"(goal at most {XRAYLIB_RATIO_GOAL:.4f}): {verdict}")
        floor = medians["numpy energies * 2, 10^4 energies"][1] / theirs
        print(f"  numpy's energies * 2 against xraylib, as a floor: {floor:.4f}")
    per_energy = medians["vortela.factors, 10^5 energies, nearest"][1] / sizes["10^5"] * 1e9
    verdict = "within the goal" if per_energy <= NS_PER_ENERGY_GOAL else "OVER THE GOAL"
    print(f"10^5 energies, nearest: {per_energy:.2f} ns of CPU an energy "
          f"(goal at most {NS_PER_ENERGY_GOAL:.0f} ns): {verdict}")
    for name, (wall1, cpu1, wall2, cpu2) in first.items():
        print(f"first call of a process, {name} energies: {wall1 * 1000:.2f} ms "
              f"(CPU {cpu1 * 1000:.2f} ms); the second {wall2 * 1000:.2f} ms "
              f"(CPU {cpu2 * 1000:.2f} ms)")
    print(f"load average after: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
