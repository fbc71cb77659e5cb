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
# Where no session bus is set (as under a bare Xvfb) SDL would fork dbus-launch to look for one,
# which a desktop does not: the bus address is set to one that does not exist, so SDL asks and
# moves on.
set -euo pipefail
roadrules=$1 content=$2 work=$3 launches=${4:-9}
fail() { echo "play_figures: $*" >&2; exit 1; }
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
rm -rf "$work" && mkdir -p "$work"
width=1280 height=720

cat > "$work/rects.play" <<PLAY
screen ${width}x${height}
load Splash
rect #accept
load MainMenu
rect #play
rect #selectButton
rect #careerButton
rect #level0
rect #startButton
PLAY
"$roadrules" --content "$content" run "$work/rects.play" > "$work/rects.txt" 2>&1 || fail "rects: $(tail -1 "$work/rects.txt")"
centre() { awk -v id="#$1" '$1 == "rect" && $2 == id { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$work/rects.txt"; }

display=110
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${width}x${height}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$work/no-session-bus}
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

play() {  # play LOG: the game in the background, its pid in $game
    "$roadrules" --content "$content" --data-dir "$work/data" play --software --show-fps \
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
window=$(xdotool search --sync --onlyvisible --name "Road Rules" | head -1)
[ -n "$window" ] || fail "no window appeared"
xdotool windowmove "$window" 0 0
sleep 1.5
click() { xdotool mousemove --window "$window" $(centre "$1") click 1; }
# A full-screen test ad has a striped yellow frame down its left edge; its X is top right.
close_ad() {
    import -window "$window" "$work/shot.png"
    local yellow=0 y
    for y in 60 180 300 420 540 660; do
        read -r r g b <<< "$(convert "$work/shot.png" -format "%[fx:int(255*p{14,$y}.r)] %[fx:int(255*p{14,$y}.g)] %[fx:int(255*p{14,$y}.b)]" info:)"
        [ "$r" -gt 200 ] && [ "$g" -gt 150 ] && [ "$b" -lt 100 ] && yellow=$((yellow + 1))
    done
    [ "$yellow" -gt 0 ] || return 0
    local side=$((48 * width / 800)) margin=$((16 * width / 800))
    xdotool mousemove --window "$window" $((width - margin - side / 2)) $((margin + side / 2)) click 1
    sleep 0.5
}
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
