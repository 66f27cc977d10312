#!/bin/sh
# Runs the command on a session bus of its own, with an unlocked keyring in a throw-away
# home, under a virtual X display (so that a prompt window would have somewhere to show).
# Exits 77 (skipped) where the tools are missing, 1 instead under CI=true.
set -u
missing=""
for tool in dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  echo "SKIPPED: not installed:$missing"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
home=$(mktemp -d /tmp/vorlix-keyring-XXXXXX) || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" && chmod 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" VORLIX_KEYRING_TEST=1
"$(dirname "$0")/../support/run-on-virtual-display.sh" dbus-run-session -- sh -c \
  'printf keyring-test-password | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
