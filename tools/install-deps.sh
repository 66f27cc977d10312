#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Skips the install when every package is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  libsdl2-dev libluajit-5.1-dev libcurl4-openssl-dev libpng-dev libbz2-dev
  libfftw3-dev libjsoncpp-dev libgtest-dev libgmock-dev libbenchmark-dev libsecret-1-dev libtbb-dev bzip2
  clang
  xvfb xauth xdotool imagemagick x11-apps openbox
  python3 openssl gnome-keyring dbus-daemon
)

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
