#!/usr/bin/env bash
# Whole-process times of vortela-cli against the tools people use from a shell:
#   vortela-cli values Fe Cu --energy 7112 (nearest point, interpolated, in the computed
#     Cromer-Liberman set, and U, the last and longest record of that set)
#                                               vs  gemmi fprime -e 7112 with the same elements
#   vortela-cli values of every element of the computed set at 12000 eV
#                                               vs  gemmi fprime -e 12000 with the same elements
#   vortela-cli table Fe Cu --format csv        vs  an xraylib script (555 energies, Fe and Cu)
# The two commands of a pair run in strict alternation, ours then theirs, so a change in the
# machine's load falls on both; the ratio of the median CPU times (user + system, the kernel's
# accounting of each finished process) is printed with its budget (the most our CPU time may
# be, as a fraction of theirs). CPU time, not wall time: on a shared machine a process of a
# millisecond waits for the processor several times as long as it runs.
#
#   bench/cli.sh [BUILD_DIR] [RUNS]     (defaults: build, 41)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-41}"
cli="$build/vortela-cli"
python=/usr/bin/python3

if [[ ! -x "$cli" ]]; then
  echo "cli.sh: $cli not found; build it with: cmake --build $build --target vortela-cli" >&2
  exit 1
fi
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "cli.sh: the number of runs must be a positive whole number, not '$runs'" >&2
  exit 1
fi
if ! command -v gemmi >/dev/null; then
  echo "cli.sh: gemmi is missing; scripts/prepare.sh installs it" >&2
  exit 1
fi
if ! "$python" -c 'import xraylib' 2>/dev/null; then
  echo "cli.sh: the Python module xraylib is missing (Debian package python3-xraylib)" >&2
  exit 1
fi

export VORTELA_DATA_DIR="$build/data"

# compare NAME BUDGET VORTELA_COMMAND OTHER_COMMAND: RUNS pairs of runs in strict alternation,
# ours then theirs, after WARMUP runs of each; each run's CPU time (user + system) is the
# kernel's accounting of the finished child (wait4), its wall time the clock around it.
compare() {
  "$python" - "$@" "$runs" <<'PY'
import os, shlex, statistics, sys, time

name, budget, ours, theirs, runs = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4], int(sys.argv[5])
WARMUP = 5
null = os.open(os.devnull, os.O_WRONLY)

def run(command):
    """(wall, CPU) seconds of one run of the command, its output thrown away."""
    argv = shlex.split(command)
    start = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"cli.sh: {command} failed")
    return wall, usage.ru_utime + usage.ru_stime

for _ in range(WARMUP):
    run(ours)
    run(theirs)
pairs = [(run(ours), run(theirs)) for _ in range(runs)]
ours_wall = statistics.median(p[0][0] for p in pairs)
ours_cpu = statistics.median(p[0][1] for p in pairs)
theirs_wall = statistics.median(p[1][0] for p in pairs)
theirs_cpu = statistics.median(p[1][1] for p in pairs)
ratio = ours_cpu / theirs_cpu
verdict = "within budget" if ratio <= budget else "OVER BUDGET"
shown = lambda command: command if len(command) <= 60 else command[:56] + " ..."
print(f"{name}:\n  {'':<60} {'wall':>11} {'CPU':>11}")
print(f"  {shown(ours):<60} {ours_wall * 1000:8.2f} ms {ours_cpu * 1000:8.3f} ms")
print(f"  {shown(theirs):<60} {theirs_wall * 1000:8.2f} ms {theirs_cpu * 1000:8.3f} ms")
print(f"  CPU-time ratio {ratio:.3f} (budget at most {budget:.3f}): {verdict};"
      f" wall-time ratio {ours_wall / theirs_wall:.3f}")
PY
}

# Every element the computed set holds, as numbers for vortela-cli and symbols for gemmi.
all_numbers="$(seq -s ' ' 3 92)"
all_symbols="$("$cli" values $all_numbers --energy 12000 --data-set cromer-liberman \
  --format csv | tail -n +2 | cut -d, -f1 | tr '\n' ' ')"

echo "medians of $runs runs in strict alternation, vortela-cli first"
compare values 0.4 "$cli values Fe Cu --energy 7112" "gemmi fprime -e 7112 Fe Cu"
compare values-interpolated 0.4 "$cli values Fe Cu --energy 7112 --interpolate" \
  "gemmi fprime -e 7112 Fe Cu"
compare values-computed 0.4 "$cli values Fe Cu --energy 7112 --data-set cromer-liberman" \
  "gemmi fprime -e 7112 Fe Cu"
compare values-computed-U 0.4 "$cli values U --energy 7112 --data-set cromer-liberman" \
  "gemmi fprime -e 7112 U"
compare values-every-element 1.0 \
  "$cli values $all_numbers --energy 12000 --data-set cromer-liberman" \
  "gemmi fprime -e 12000 $all_symbols"
compare table 0.05 "$cli table Fe Cu --format csv" "$python $root/bench/xraylib_factors.py"
