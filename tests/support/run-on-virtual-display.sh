#!/usr/bin/env bash
# Runs the given command on a virtual X display of its own and gives back its exit status;
# exit status 77 (skipped) when Xvfb or xauth is missing, 1 instead under CI=true, where
# tools/install-deps.sh has installed them.
#
# Xvfb chooses the display number itself (-displayfd) and reports it once it accepts
# connections: runs started at the same time on one machine never reach for the same free
# number, as they may when each guesses one from the lock files in /tmp.
# VORLIX_XVFB_SCREEN: the screen's width x height x depth, 1024x768x24 unless given.
set -euo pipefail
for tool in Xvfb xauth; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		if [ "${CI:-}" = true ]; then
			echo "$tool is not installed" >&2
			exit 1
		fi
		echo "$tool is not installed: skipping" >&2
		exit 77
	fi
done
folder=$(mktemp -d /tmp/vorlix-xvfb-XXXXXX)
server=
stop() {
	if [ -n "$server" ]; then
		kill "$server" 2>/dev/null || true
		wait "$server" 2>/dev/null || true
	fi
	rm -rf "$folder"
}
trap stop EXIT
# A stopped run takes its server along.
trap 'exit 130' INT
trap 'exit 143' TERM
# Only clients that hold the cookie may connect. The server takes the cookies of its file
# whatever display an entry names; the clients' entry for the real number follows below.
export XAUTHORITY="$folder/auth"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
touch "$XAUTHORITY"
xauth -q add :0 . "$cookie"
mkfifo "$folder/display"
# -noreset: by default the server resets whenever its last client leaves, and a client that
# connects meanwhile (a window manager started right after a test's own look at the display)
# can fail to connect.
Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$XAUTHORITY" -screen 0 "${VORLIX_XVFB_SCREEN:-1024x768x24}" \
	3>"$folder/display" 2>"$folder/server.log" &
server=$!
if ! read -r number <"$folder/display"; then
	echo "Xvfb did not start:" >&2
	cat "$folder/server.log" >&2
	exit 1
fi
xauth -q add ":$number" . "$cookie"
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
