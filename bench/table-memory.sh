#!/usr/bin/env bash
# Peak resident memory of `vortela-cli table` over every element of the computed
# Cromer-Liberman set (Z = 3 to 92, about 130 000 rows), in each output format, with
# /usr/bin/time -v. The rows are written as they are made, so the figure stays that of one
# element's curve whatever the number of elements.
#
#   bench/table-memory.sh [BUILD_DIR]     (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cli="$build/vortela-cli"

if [[ ! -x "$cli" ]]; then
  echo "table-memory.sh: $cli not found; build it with: cmake --build $build --target vortela-cli" >&2
  exit 1
fi
if [[ ! -x /usr/bin/time ]]; then
  echo "table-memory.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 1
fi

elements=()
for ((z = 3; z <= 92; ++z)); do
  elements+=("$z")
done

rows="$("$cli" table "${elements[@]}" --data-set cromer-liberman --format csv \
  --data "$build/data" | tail -n +2 | wc -l)"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
for format in text csv json; do
  # The whole output goes to /dev/null: the figure is the program's own memory.
  if ! /usr/bin/time -v -o "$report" "$cli" table "${elements[@]}" --data-set cromer-liberman \
    --format "$format" --data "$build/data" >/dev/null; then
    echo "table-memory.sh: vortela-cli table failed" >&2
    exit 1
  fi
  peak_kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")"
  wall="$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$report")"
  printf 'table of 90 elements (%s rows), %-4s  peak resident memory %6.1f MB, wall %s\n' \
    "$rows" "$format" "$(awk -v kb="$peak_kb" 'BEGIN { print kb / 1024 }')" "$wall"
done
