#!/usr/bin/env bash
# Installs what is missing, then configures and builds VORTELA into build/ (which also makes
# the data files in build/data). Safe to run again: it only does what changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  # vortela-cli is linked by lld, which places the code a request touches side by side;
  # scripts/order-cli-code.py lists that code with valgrind.
  lld valgrind
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev
  fonts-liberation fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  gemmi-dev python3-periodictable
  xvfb xauth xdotool xclip imagemagick poppler-utils xdg-utils python3
  cups cups-bsd printer-driver-cups-pdf
  # bench/cli.sh times vortela-cli against these, bench/python.py the Python module;
  # bench/table-memory.sh reads the peak memory with time.
  gemmi python3-xraylib python3-gemmi time
  # The Python module, its tests and the picture of the README's example.
  pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib
  # The install tree, its icons and the Debian package, and their checks.
  librsvg2-bin desktop-file-utils appstream dpkg-dev file lintian mount
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
fi

# Builds one configuration: prepare_build DIR [cmake options...]
prepare_build() {
  local dir="$1"
  shift
  if [[ ! -f "$root/$dir/build.ninja" ]]; then
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
  cmake --build "$root/$dir" -j "$(nproc)"
}

prepare_build build
