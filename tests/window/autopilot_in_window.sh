#!/usr/bin/env bash
# The autopilot's demo in a real window under Xvfb: `roadrules play --autopilot` goes to the
# driving level and drives it with nobody touching anything (asked for a level the game does not
# have, it says so and drives the first); a key pressed hands the game to the
# player, the window is told to close and the app quits cleanly. Checks the demo's lines and a
# frame log showing the frames went on after the player took over.
#
#   autopilot_in_window.sh ROADRULES CONTENT WORKDIR
set -euo pipefail
roadrules=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data"
fail() { echo "autopilot_in_window: $*" >&2; [ -f "$work/game.log" ] && tail -5 "$work/game.log" >&2; exit 1; }
# shellcheck source=window-lib.sh
. "$(dirname "$0")/window-lib.sh"
require_tools Xvfb xdotool
start_xvfb 1280 720

start_play --software --autopilot --level 13 --window 1280x720 --frame-log "$work/frames.txt"
find_window

wait_for() {  # wait_for TEXT SECONDS
    wait_until "$2" log_says "$1" || fail "no \"$1\" within $2 s"
}
wait_for "demo: the game has no level 13 (it has 12); it drives level 1" 60
wait_for "demo: the autopilot drives level 1" 30
# Nobody touches anything while it drives: the mouse moving over the window is no take-over.
xdotool mousemove --window "$window" 300 300 mousemove --window "$window" 900 400
sleep 4
log_says "the player takes over" && fail "the demo ended without a key"
xdotool key --window "$window" Up
wait_for "demo: the player takes over" 20
before=$(wc -l < "$work/frames.txt")
frames_went_on() { [ "$(wc -l < "$work/frames.txt")" -gt "$before" ]; }
wait_until 10 frames_went_on || fail "no frames after the player took over"
quit_on_signal TERM 10
echo "autopilot_in_window: ok"
