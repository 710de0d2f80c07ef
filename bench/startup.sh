#!/usr/bin/env bash
# Start-up figures on the offscreen platform: runs vortela-startup several times and prints the
# median of each figure it reports (process start to the main window's first paint, main() to
# that paint, peak resident memory).
#
#   bench/startup.sh [BUILD_DIR] [RUNS]     (defaults: build, 7)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-7}"
program="$build/vortela-startup"

if [[ ! -x "$program" ]]; then
  echo "startup.sh: $program not found; build it with" >&2
  echo "  cmake --build $build --target vortela-startup" >&2
  exit 1
fi
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "startup.sh: the number of runs must be a positive whole number, not '$runs'" >&2
  exit 1
fi

results="$(mktemp)"
trap 'rm -f "$results"' EXIT

# The first run warms the file cache and the font cache; it is not counted.
QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>&1 || true
for ((run = 1; run <= runs; ++run)); do
  if ! QT_QPA_PLATFORM=offscreen "$program" 2>/dev/null >>"$results"; then
    echo "startup.sh: run $run of $program failed:" >&2
    QT_QPA_PLATFORM=offscreen "$program" >&2 || true
    exit 1
  fi
done

echo "medians of $runs runs of $program"
for figure in start_to_first_paint_ms main_to_first_paint_ms peak_rss_mb; do
  awk -v name="$figure" '$1 == name { print $2 }' "$results" | sort -g |
    awk -v name="$figure" '{ values[NR] = $1 }
      END {
        if (NR == 0) { print name " missing" > "/dev/stderr"; exit 1 }
        middle = (NR % 2) ? values[(NR + 1) / 2] : (values[NR / 2] + values[NR / 2 + 1]) / 2
        printf "%-24s %8.1f   (min %.1f, max %.1f)\n", name, middle, values[1], values[NR]
      }'
done
