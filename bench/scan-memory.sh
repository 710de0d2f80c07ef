#!/usr/bin/env bash
# Peak resident memory of `vortela-cli scan` reading long two-column scans (energy, signal),
# with /usr/bin/time -v, as bytes a point above a 1000-point scan's. Two kinds of file:
#   reader  - energies 20-21 keV, which reach across no edge of Se: the file is read and its
#             signal formed, then the scan is refused at once, so the figure is the reader's;
#   whole   - the same points across the Se K edge, read, fitted and transformed (skipped with
#             --reader-only, since the transform's time grows with the points).
#
#   bench/scan-memory.sh [BUILD_DIR] [POINTS] [--reader-only]   (default: build 1000000)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
points="${2:-1000000}"
reader_only="${3:-}"
cli="$build/vortela-cli"

if [[ ! -x "$cli" ]]; then
  echo "scan-memory.sh: $cli not found; build it with: cmake --build $build --target vortela-cli" >&2
  exit 1
fi
if [[ ! -x /usr/bin/time ]]; then
  echo "scan-memory.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 1
fi

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

# A smooth edge at `edge` eV over `count` points from `from` eV, 1 eV wide in all.
make_scan() {
  awk -v count="$2" -v from="$3" -v edge="$4" 'BEGIN {
    for (k = 0; k < count; ++k) {
      e = from + 1000.0 * k / count
      printf "%.4f %.6f\n", e, 1 + 0.5 * atan2(e - edge, 2) + 1e-4 * (e - from)
    }
  }' >"$1"
}

# Peak resident memory in kB and wall time of one run; the output goes to /dev/null.
measure() {
  local report="$folder/report"
  /usr/bin/time -v -o "$report" "$cli" scan "$1" --element Se --format csv \
    --data "$build/data" >/dev/null 2>"$folder/err" || true
  echo "$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report") \
$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$report")"
}

printf '%-8s %10s %14s %14s %12s\n' kind points "peak (kB)" "bytes a point" "wall"
for kind in reader whole; do
  [[ "$kind" == whole && "$reader_only" == --reader-only ]] && continue
  from=20000
  edge=20500
  [[ "$kind" == whole ]] && from=12158 && edge=12658
  make_scan "$folder/small.txt" 1000 "$from" "$edge"
  make_scan "$folder/long.txt" "$points" "$from" "$edge"
  read -r base_kb _ < <(measure "$folder/small.txt")
  read -r peak_kb wall < <(measure "$folder/long.txt")
  printf '%-8s %10d %14d %14.0f %12s\n' "$kind" "$points" "$peak_kb" \
    "$(echo "($peak_kb - $base_kb) * 1024 / ($points - 1000)" | bc -l)" "$wall"
done
