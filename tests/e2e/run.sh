#!/usr/bin/env bash
# Runs the end-to-end scenarios against the program built in BUILD_DIR: the real program in a
# virtual X display (started by the scenarios themselves), printing to a virtual PDF printer
# on a CUPS server. Starts CUPS if it is not running, adds the printer queue and makes it the
# default, and undoes all of that at the end. Non-zero on any failure.
#
#   tests/e2e/run.sh BUILD_DIR               all scenarios
#   tests/e2e/run.sh BUILD_DIR test_print    some of them, by module name
set -euo pipefail

if (($# < 1)); then
  echo "usage: $0 BUILD_DIR [test_module ...]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
queue=VortelaPDF

missing=()
for tool in Xvfb xdotool xclip /usr/bin/import /usr/bin/convert pdftoppm pdfinfo \
  /usr/sbin/cupsd lpadmin lpstat lpoptions lpinfo python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "e2e: missing tools: ${missing[*]}" >&2
  exit 1
fi
[[ -x "$build/vortela" ]] || { echo "e2e: no program at $build/vortela" >&2; exit 1; }

cupsd_pid=""
queue_added=""
# lpoptions -d writes the user's default printer here; it gets back what it held.
user_options="${HOME:-/root}/.cups/lpoptions"
saved_options=""
[[ -f "$user_options" ]] && saved_options="$(mktemp)" && cp "$user_options" "$saved_options"
cleanup() {
  if [[ -n "$queue_added" ]]; then
    lpadmin -x "$queue" >/dev/null 2>&1 || true
    if [[ -n "$saved_options" ]]; then
      cp "$saved_options" "$user_options" && rm -f "$saved_options"
    else
      rm -f "$user_options"
    fi
  fi
  if [[ -n "$cupsd_pid" ]]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

if ! scheduler_running; then
  /usr/sbin/cupsd -f &
  cupsd_pid=$!
  for _ in $(seq 100); do
    scheduler_running && break
    kill -0 "$cupsd_pid" 2>/dev/null || { echo "e2e: cupsd ended at start" >&2; exit 1; }
    sleep 0.2
  done
  scheduler_running || { echo "e2e: cupsd did not answer within 20 s" >&2; exit 1; }
fi

model="$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ { print $1; exit }')"
[[ -n "$model" ]] || { echo "e2e: no CUPS-PDF printer model (printer-driver-cups-pdf)" >&2; exit 1; }
queue_added=1
lpadmin -p "$queue" -v cups-pdf:/ -E -m "$model" 2>/dev/null
lpoptions -d "$queue" >/dev/null

export VORTELA_BUILD_DIR="$build"
mkdir -p "$build/e2e"
rm -rf "$build/e2e/failures"
cd "$here"
if (($#)); then
  python3 -m unittest -v "$@"
else
  python3 -m unittest discover -v -s . -p 'test_*.py'
fi
