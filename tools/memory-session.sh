#!/usr/bin/env bash
# Plays a fixed session in the real program and samples its resident memory and threads
# once a second: strokes with many elements, element picks from every menu section, undos,
# redos and local saves, in an order drawn from a fixed seed, so that two runs do the same.
#
# Run it under a virtual display:
#   xvfb-run -a -s "-screen 0 1024x768x24" tools/memory-session.sh build/vorlix /tmp/session
# A profiler goes in front of the program through VORLIX_WRAP, for example
#   VORLIX_WRAP="heaptrack -o /tmp/session/heap" xvfb-run -a ... tools/memory-session.sh ...
# (then heaptrack_print --print-peaks 1 /tmp/session/heap.zst: the peak's consumers).
# Options through the environment: VORLIX_ACTIONS (how many actions, default 150: about two
# minutes), VORLIX_SEED (default 46), VORLIX_AT_END (a command run once the session has
# played, with the program's process id in VORLIX_PID; its output goes to OUT/at-end.txt).
# What it leaves in OUT: memory.csv (seconds, resident kB, peak resident kB, threads, once a
# second), actions.csv (the second each action ended at, and the action), last.png (the
# screen at the end), smaps (the process's mappings at the end), program.log; the summary
# line goes to standard output.
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 PROGRAM OUTPUT-FOLDER" >&2
  exit 2
fi
program="$(realpath "$1")"
out="$2"
actions="${VORLIX_ACTIONS:-150}"
RANDOM="${VORLIX_SEED:-46}"
mkdir -p "$out"
data="$(mktemp -d "$out/data.XXXXXX")"
echo '{"Scale": 1}' > "$data/vorlix.pref"

# The program's own log stays beside the samples; the wrapper's words are left unquoted on
# purpose, so that it may carry its own options.
# shellcheck disable=SC2086
${VORLIX_WRAP:-} "$program" ddir "$data" disable-network > "$out/program.log" 2>&1 &
launcher=$!

window=""
for _ in $(seq 1 300); do
  window="$(xdotool search --onlyvisible --name '^Orvane$' 2>/dev/null | head -n 1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.2
done
if [[ -z "$window" ]]; then
  echo "the window did not show" >&2
  kill "$launcher" 2>/dev/null || true
  exit 1
fi
# Under a wrapper the launcher is not the program; the window names its own process.
pid="$(xdotool getwindowpid "$window")"
start=$(date +%s.%N)

sample() {
  local rss hwm threads now
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  now=$(echo "$(date +%s.%N) - $start" | bc)
  [[ -n "$rss" ]] && echo "$now,$rss,$hwm,$threads" >> "$out/memory.csv"
}
echo "seconds,rss_kb,peak_kb,threads" > "$out/memory.csv"
(
  while kill -0 "$pid" 2>/dev/null; do
    sample
    sleep 1
  done
) &
sampler=$!

# Each action with the second it ended at, beside the samples.
note() {
  echo "$(echo "$(date +%s.%N) - $start" | bc),$*" >> "$out/actions.csv"
}

act() {
  xdotool windowfocus --sync "$window" "$@"
}

# The intro text goes with F1; the status lines stay.
sleep 2
act key F1
sleep 1
idle=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")

# Menu sections stand at the right edge from y 376 upwards, 16 apart; the topmost but one
# (decoration) wants a click and is left out. The tool row is y 385 to 403.
strokes=0 picks=0 undos=0 redos=0 saves=0
for ((step = 0; step < actions; step++)); do
  roll=$((RANDOM % 100))
  if ((roll < 62)); then
    x0=$((20 + RANDOM % 570)) y0=$((20 + RANDOM % 340))
    x1=$((20 + RANDOM % 570)) y1=$((20 + RANDOM % 340))
    xm=$(((x0 + x1) / 2 + RANDOM % 40 - 20)) ym=$(((y0 + y1) / 2 + RANDOM % 40 - 20))
    act mousemove --window "$window" "$x0" "$y0" mousedown 1 \
      sleep 0.1 mousemove --window "$window" "$xm" "$ym" \
      sleep 0.1 mousemove --window "$window" "$x1" "$y1" sleep 0.1 mouseup 1
    strokes=$((strokes + 1))
    note "stroke $x0,$y0 $x1,$y1"
  elif ((roll < 80)); then
    section=$((1 + RANDOM % 14))
    tool=$((RANDOM % 18))
    act mousemove --window "$window" 620 $((383 - 16 * section)) sleep 0.3 \
      mousemove --window "$window" $((588 - 31 * tool)) 394 sleep 0.2 click 1 \
      mousemove --window "$window" 300 200
    picks=$((picks + 1))
    note "pick section $section tool $tool"
  elif ((roll < 90)); then
    act key ctrl+z
    undos=$((undos + 1))
    note undo
  elif ((roll < 93)); then
    act key ctrl+y
    redos=$((redos + 1))
    note redo
  else
    # Logged out, the save button's left part asks for a file name, offering the last one;
    # each save gets its own.
    act mousemove --window "$window" 60 415 sleep 0.2 click 1 sleep 0.8 \
      key End key --repeat 12 --delay 10 BackSpace type --delay 20 "session$saves"
    act key Return
    sleep 0.8
    saves=$((saves + 1))
    note "save session$((saves - 1))"
  fi
  sleep 0.3
done
sleep 3
sample
final=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status")
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
# What the session left on screen, for a person to look at, and where the memory lies.
import -window root "$out/last.png" 2>/dev/null || true
cp "/proc/$pid/smaps" "$out/smaps"
if [[ -n "${VORLIX_AT_END:-}" ]]; then
  VORLIX_PID="$pid" bash -c "$VORLIX_AT_END" > "$out/at-end.txt" 2>&1 || true
fi

# Ctrl+Q asks, Return confirms.
act mousemove --window "$window" 300 200 key ctrl+q
sleep 1
xdotool key Return
for _ in $(seq 1 100); do
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.2
done
wait "$launcher" 2>/dev/null || true
kill "$sampler" 2>/dev/null || true
wait "$sampler" 2>/dev/null || true
ls "$data/Saves" 2>/dev/null | wc -l > "$out/saves-written"
printf 'idle %d kB, final %d kB, peak %d kB, %d threads, %.0f s; %d strokes, %d picks, %d undos, %d redos, %d saves (%d files)\n' \
  "$idle" "$final" "$peak" "$threads" "$elapsed" "$strokes" "$picks" "$undos" "$redos" "$saves" "$(cat "$out/saves-written")"
