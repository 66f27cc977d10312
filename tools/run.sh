#!/usr/bin/env bash
# Builds the program (installing what it needs first) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target vorlix
exec ./build/vorlix "$@"
