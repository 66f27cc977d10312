#!/bin/sh
# Rewrites the renderer's golden pictures in tests/data/graphics/render from the current
# renderer. Run it only when a change of the pictures is intended, and look at every
# changed picture before committing it.
# Usage: tools/regenerate-render-goldens.sh [build directory, default build]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
cmake --build "$build" --target vorlix_graphics_tests
VORLIX_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=dummy "$build/tests/vorlix_graphics_tests" --gtest_filter='GoldenPictureTest.*'
git -C "$root" status --short tests/data/graphics/render
