#!/usr/bin/env bash
# Builds the program in the checkout (installing what it needs first) and starts it in the
# folder it was called from, with the arguments as given, so relative paths mean what the
# caller meant.
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"
"$checkout/tools/install-deps.sh"
(
  cd "$checkout"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build build --target vorlix
)
exec "$checkout/build/vorlix" "$@"
