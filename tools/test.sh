#!/usr/bin/env bash
# Builds everything (installing what the build, the tests, benchmarks and fuzz targets need
# first) and runs every test. The tests and benchmarks are switched on explicitly, since a
# build folder that tools/run.sh configured has them off.
# Extra arguments go to ctest, e.g. tools/test.sh -R String
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
build=${VORLIX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=ON -DVORLIX_BENCH=ON
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
