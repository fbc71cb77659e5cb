#!/usr/bin/env bash
# The window's figures, as a player meets them: `roadrules play` with the software renderer under
# an Xvfb of its own. Prints one line per figure, for the benchmark program to read:
#
#   first_frame_ms MEDIAN RUN1 RUN2 ...   process start to the first presented frame, per launch
#   peak_rss_kb PEAK                      VmHWM of a game driven from the notice into a level
#
#   play_figures.sh ROADRULES CONTENT WORKDIR [LAUNCHES]
#
# Each launch reads the line `--show-fps` prints. The launches after the first find their data
# folder as a returning player does (the first creates it). The level run clicks through the
# notice, menu, mode and level select as play_in_window.sh does (closing the test ads on the way),
# starts the engine and drives for a few seconds, then reads the game's peak resident memory.
#
# The game runs with SDL left to choose its sound driver, as a player's machine does (the window
# tests choose the dummy one): on a machine without a sound card that is ALSA's failing probe, which
# the first frame must not wait for.
#
# Where no session bus is set (as under a bare Xvfb) SDL would fork dbus-launch to look for one,
# which a desktop does not: the bus address is set to one that does not exist, so SDL asks and
# moves on.
set -euo pipefail
roadrules=$1 content=$2 work=$3 launches=${4:-9}
fail() { echo "play_figures: $*" >&2; exit 1; }
# shellcheck source=../../tests/window/window-lib.sh
. "$(dirname "$0")/../../tests/window/window-lib.sh"
require_tools Xvfb xdotool import convert
rm -rf "$work" && mkdir -p "$work"
width=1280 height=720

measure_rects "$width" "$height" <<PLAY
load Splash
rect #accept
load MainMenu
rect #play
rect #selectButton
rect #careerButton
rect #level0
rect #startButton
PLAY
start_xvfb "$width" "$height"
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$work/no-session-bus}

play() {  # play LOG: the game in the background, its pid in $game
    env -u SDL_AUDIODRIVER "$roadrules" --content "$content" --data-dir "$work/data" play --software --show-fps \
        --window "${width}x${height}" > "$1" 2>&1 &
    game=$!
}
quit() {
    kill -TERM "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    game=
}

times=()
for i in $(seq "$launches"); do
    play "$work/launch$i.log"
    for _ in $(seq 200); do grep -q "first frame presented" "$work/launch$i.log" && break; sleep 0.02; done
    ms=$(awk '/first frame presented after/ { print $5 }' "$work/launch$i.log")
    quit
    [ -n "$ms" ] || fail "launch $i showed no frame: $(tail -2 "$work/launch$i.log")"
    times+=("$ms")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "first_frame_ms $median ${times[*]}"

rm -rf "$work/data"
play "$work/level.log"
find_window
sleep 1.5
click accept; sleep 3; close_ad
for step in play selectButton careerButton level0 startButton; do click "$step"; sleep 0.7; close_ad; done
sleep 4; close_ad
sleep 7.5  # the level's opening panel
xdotool key --window "$window" Return  # the engine
sleep 0.5
xdotool keydown --window "$window" Up; sleep 3; xdotool keyup --window "$window" Up
xdotool key --window "$window" Escape; sleep 0.5  # the pause panel
xdotool key --window "$window" Escape; sleep 0.5
cat "$work/data"/analytics.db* 2>/dev/null | grep -aq GamePlay || fail "the level was never reached"
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")
quit
echo "peak_rss_kb $peak"
