#!/usr/bin/env bash
# Whole-process times of vortela-cli against the tools people use from a shell, with hyperfine:
#   vortela-cli values Fe Cu --energy 7112 (nearest point, interpolated, in the computed
#     Cromer-Liberman set, and U, the last and longest record of that set)
#                                               vs  gemmi fprime -e 7112 with the same elements
#   vortela-cli table Fe Cu --format csv        vs  an xraylib script (555 energies, Fe and Cu)
# Each pair is timed in ROUNDS alternating rounds (one hyperfine call per round holding both
# commands), so a change in the machine's load falls on both; the ratio of the medians of the
# per-round means is printed with its budget (the most our wall time may be, as a fraction of
# theirs).
#
#   bench/cli.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 5)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
rounds="${2:-5}"
cli="$build/vortela-cli"
python=/usr/bin/python3

if [[ ! -x "$cli" ]]; then
  echo "cli.sh: $cli not found; build it with: cmake --build $build --target vortela-cli" >&2
  exit 1
fi
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "cli.sh: the number of rounds must be a positive whole number, not '$rounds'" >&2
  exit 1
fi
for tool in hyperfine gemmi; do
  if ! command -v "$tool" >/dev/null; then
    echo "cli.sh: $tool is missing; scripts/prepare.sh installs it" >&2
    exit 1
  fi
done
if ! "$python" -c 'import xraylib' 2>/dev/null; then
  echo "cli.sh: the Python module xraylib is missing (Debian package python3-xraylib)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export VORTELA_DATA_DIR="$build/data"

# Medians over the rounds of the mean wall time and the mean CPU time (user + system), in s, of
# command number $2 in the JSON files $1/round-*.json.
medians_of() {
  "$python" - "$1" "$2" <<'PY'
import glob, json, statistics, sys
results = [json.load(open(f))["results"][int(sys.argv[2])]
           for f in sorted(glob.glob(sys.argv[1] + "/round-*.json"))]
print(statistics.median(r["mean"] for r in results),
      statistics.median(r["user"] + r["system"] for r in results))
PY
}

# compare NAME BUDGET VORTELA_COMMAND OTHER_COMMAND
compare() {
  local name="$1" budget="$2" ours="$3" theirs="$4"
  mkdir -p "$work/$name"
  for ((round = 1; round <= rounds; ++round)); do
    if ! hyperfine --warmup 5 --min-runs 30 --shell=none --style none \
      --export-json "$work/$name/round-$round.json" "$ours" "$theirs" \
      >/dev/null 2>"$work/$name/hyperfine.log"; then
      cat "$work/$name/hyperfine.log" >&2
      exit 1
    fi
  done
  local ours_s theirs_s
  ours_s="$(medians_of "$work/$name" 0)"
  theirs_s="$(medians_of "$work/$name" 1)"
  "$python" - "$name" "$budget" "$ours" "$theirs" $ours_s $theirs_s <<'PY'
import sys
name, budget, ours_command, theirs_command = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
ours_wall, ours_cpu, theirs_wall, theirs_cpu = map(float, sys.argv[5:9])
ratio = ours_wall / theirs_wall
verdict = "within budget" if ratio <= budget else "OVER BUDGET"
print(f"{name}:                                                          wall        CPU")
print(f"  {ours_command:<60} {ours_wall * 1000:8.2f} ms {ours_cpu * 1000:8.2f} ms")
print(f"  {theirs_command:<60} {theirs_wall * 1000:8.2f} ms {theirs_cpu * 1000:8.2f} ms")
print(f"  wall-time ratio {ratio:.3f} (budget at most {budget:.3f}): {verdict};"
      f" CPU-time ratio {ours_cpu / theirs_cpu:.3f}")
PY
}

echo "medians of $rounds alternating rounds"
compare values 0.4 "$cli values Fe Cu --energy 7112" "gemmi fprime -e 7112 Fe Cu"
compare values-interpolated 0.4 "$cli values Fe Cu --energy 7112 --interpolate" \
  "gemmi fprime -e 7112 Fe Cu"
compare values-computed 0.4 "$cli values Fe Cu --energy 7112 --data-set cromer-liberman" \
  "gemmi fprime -e 7112 Fe Cu"
compare values-computed-U 0.4 "$cli values U --energy 7112 --data-set cromer-liberman" \
  "gemmi fprime -e 7112 U"
compare table 0.05 "$cli table Fe Cu --format csv" "$python $root/bench/xraylib_factors.py"
