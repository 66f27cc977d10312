#!/usr/bin/env bash
# Builds everything (installing what it needs first) and runs every test.
# Extra arguments go to ctest, e.g. tools/test.sh -R String
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${VORLIX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
