#!/usr/bin/env bash
# Sets up VORTELA and runs the whole test suite headless: the unit suite in a normal build and
# in an AddressSanitizer + UndefinedBehaviorSanitizer build, each reader's fuzzer for a short
# bounded time, and the end-to-end suite against the real program in Xvfb.
# Ends non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$root/scripts/prepare.sh"

prepare_build build-asan -DVORTELA_SANITIZE=ON -DVORTELA_BENCH=OFF
prepare_build build-fuzz -DVORTELA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++

export QT_QPA_PLATFORM=offscreen
# Qt's printer and font code trips LeakSanitizer at exit without the first option.
export ASAN_OPTIONS=intercept_tls_get_addr=0:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== unit suite"
ctest --test-dir "$root/build" --output-on-failure -j 2
echo "== unit suite, sanitizers"
ctest --test-dir "$root/build-asan" --output-on-failure -j 2

echo "== fuzzers"
# Each fuzzer's time reaches the plateau of its coverage, measured from an empty corpus with
# its dictionary on a loaded two-core machine: the typed numbers stop finding new edges within
# 30 s, the edge table within 60 s, the argument vectors at about 150 s and the factor file at
# about 210 s; the scan reader, seeded with the real scans, runs 90 s. Together 10 minutes.
# VORTELA_FUZZ_SECONDS sets one time for all.
declare -A fuzz_time=([fuzz_number_reading]=30 [fuzz_edge_table]=60 [fuzz_cli_arguments]=180
  [fuzz_factor_file]=240 [fuzz_scan_file]=90)
# Inputs as long as a factor record of more than 2000 points (12 bytes each), or a whole scan
# file (some 30 kB), which the default of 4096 bytes never reaches.
declare -A max_len=([fuzz_factor_file]=65536 [fuzz_scan_file]=65536)
# The real XDI scans, good and broken, seed the scan reader's fuzzer where they are read.
xdi_folder="$root/../shared/data/xdi"
declare -A shared_seeds=([fuzz_scan_file]="$xdi_folder/data $xdi_folder/baddata")
for fuzzer in "$root"/build-fuzz/fuzz/fuzz_*; do
  [[ -x "$fuzzer" ]] || continue
  name="$(basename "$fuzzer")"
  corpus="$root/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  options=()
  [[ -n "${max_len[$name]:-}" ]] && options+=(-max_len="${max_len[$name]}")
  # The tokens of the fuzzer's format, so that it builds whole keywords, symbols and special
  # values rather than waiting to hit them byte by byte.
  dictionary="$root/fuzz/dictionaries/$name.dict"
  [[ -f "$dictionary" ]] && options+=(-dict="$dictionary")
  # New inputs go to the first folder; the small valid files kept in fuzz/corpus and the
  # hand-written inputs of fuzz/seeds, where a fuzzer has them, seed it.
  seeds=()
  for folder in "$root/fuzz/corpus/$name" "$root/fuzz/seeds/$name" ${shared_seeds[$name]:-}; do
    [[ -d "$folder" ]] && seeds+=("$folder")
  done
  fuzz_seconds="${VORTELA_FUZZ_SECONDS:-${fuzz_time[$name]:-60}}"
  "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=5 -print_final_stats=0 "${options[@]}" \
    "$corpus" "${seeds[@]}" >"$root/build-fuzz/$name.log" 2>&1 ||
    { tail -n 40 "$root/build-fuzz/$name.log"; exit 1; }
  echo "$name: no finding in ${fuzz_seconds}s"
done

if [[ -x "$root/tests/e2e/run.sh" ]]; then
  echo "== end to end"
  "$root/tests/e2e/run.sh" "$root/build"
fi
echo "All tests passed."
