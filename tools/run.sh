#!/usr/bin/env bash
# Builds the program in the checkout (installing what building and running it needs first)
# and starts it in the folder it was called from, with the arguments as given, so relative
# paths mean what the caller meant. Only the program is built: the tests and benchmarks are
# switched off, so their packages need not be there.
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"
"$checkout/tools/install-deps.sh" run
(
  cd "$checkout"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF
  cmake --build build --target vorlix
)
exec "$checkout/build/vorlix" "$@"
