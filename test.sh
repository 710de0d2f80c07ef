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
fuzz_seconds="${VORTELA_FUZZ_SECONDS:-20}"
for fuzzer in "$root"/build-fuzz/fuzz/fuzz_*; do
  [[ -x "$fuzzer" ]] || continue
  corpus="$root/build-fuzz/corpus/$(basename "$fuzzer")"
  mkdir -p "$corpus"
  # Hand-written starting inputs, where a fuzzer has them, are read along with the corpus.
  seeds=()
  [[ -d "$root/fuzz/seeds/$(basename "$fuzzer")" ]] && seeds=("$root/fuzz/seeds/$(basename "$fuzzer")")
  "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=5 -print_final_stats=0 "$corpus" "${seeds[@]}" \
    >"$root/build-fuzz/$(basename "$fuzzer").log" 2>&1 ||
    { tail -n 40 "$root/build-fuzz/$(basename "$fuzzer").log"; exit 1; }
  echo "$(basename "$fuzzer"): no finding in ${fuzz_seconds}s"
done

if [[ -x "$root/tests/e2e/run.sh" ]]; then
  echo "== end to end"
  "$root/tests/e2e/run.sh" "$root/build"
fi
echo "All tests passed."
