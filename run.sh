#!/usr/bin/env bash
# Sets up and starts VORTELA's main window, with build/data as its working directory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$root/scripts/prepare.sh"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "VORTELA needs a display: start one with 'Xvfb :99 -noreset & export DISPLAY=:99' and run this again." >&2
  exit 1
fi
cd "$root/build/data"
exec ../vortela
