#!/usr/bin/env bash
# Installs the Debian packages one purpose needs, and only those:
#   run   building and running the program (tools/run.sh)
#   test  that, and what the tests, benchmarks and fuzz targets need (tools/test.sh)
# Skips the install when every package is already there; uses sudo only when not root.
# With --list it prints the purpose's packages, one a line, and installs nothing.
set -euo pipefail

usage() {
  echo "usage: $0 [--list] run|test" >&2
  exit 2
}

# The compiler and build tools, the -dev packages of every library the program links, and
# xdg-open, through which the program opens links, files and the data folder.
run_packages=(
  g++ cmake ninja-build pkg-config ccache
  libsdl2-dev libluajit-5.1-dev libcurl4-openssl-dev libpng-dev libbz2-dev
  libfftw3-dev libjsoncpp-dev libsecret-1-dev libtbb-dev
  xdg-utils
)

test_packages=(
  "${run_packages[@]}"
  # The test and benchmark libraries.
  libgtest-dev libgmock-dev libbenchmark-dev
  # The fuzz targets build with clang's libFuzzer.
  clang
  # Real-window tests: a virtual display (Xvfb, and xauth for its cookie), input,
  # screenshots and a window manager for the window's placement.
  xvfb xauth xdotool imagemagick openbox
  # The loopback HTTPS server and its certificates.
  python3 openssl
  # The keyring test's own session bus and keyring.
  dbus-daemon gnome-keyring
  # The save codec's streams are checked by the bzip2 tool.
  bzip2
)

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
[ $# -eq 1 ] || usage
case "$1" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *) usage ;;
esac

if [ $list -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
