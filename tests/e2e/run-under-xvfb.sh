#!/usr/bin/env bash
# Runs the given test program on a virtual X display of its own
# (tests/support/run-on-virtual-display.sh, which also gives the skips).
set -euo pipefail
# In a sanitizer build the X, GL and D-Bus libraries that SDL loads leak on their own; the
# unit tests keep leak checking for this program's code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
exec "$(dirname "$0")/../support/run-on-virtual-display.sh" "$@"
