#!/usr/bin/env bash
# Runs the given test program on a fresh virtual X display; exit status 77 (skipped)
# when there is no xvfb-run, 1 instead under CI=true, where tools/install-deps.sh has
# installed it.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
	if [ "${CI:-}" = true ]; then
		echo "xvfb-run is not installed" >&2
		exit 1
	fi
	echo "xvfb-run is not installed: skipping" >&2
	exit 77
fi
# In a sanitizer build the X, GL and D-Bus libraries that SDL loads leak on their own; the
# unit tests keep leak checking for this program's code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
# VORLIX_XVFB_SCREEN: the screen's width x height x depth, 1024x768x24 unless given.
exec xvfb-run -a -s "-screen 0 ${VORLIX_XVFB_SCREEN:-1024x768x24}" "$@"
