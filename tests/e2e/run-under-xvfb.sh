#!/usr/bin/env bash
# Runs the given test program on a virtual X display of its own
# (tests/support/run-on-virtual-display.sh, which also gives the skips).
set -euo pipefail
exec "$(dirname "$0")/../support/run-on-virtual-display.sh" "$@"
