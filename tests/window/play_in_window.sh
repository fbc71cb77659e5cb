#!/usr/bin/env bash
# Plays the game in a real window as a player would: roadrules play under Xvfb, the privacy
# notice accepted with a click, the menu's buttons clicked through to the first level, the engine
# started and the car driven off with the keys, then the app told to quit. Checks what the run leaves
# behind: the menu drawn where its buttons are, the consent kept, screen visits in analytics.db,
# preferences in save.db, a clean exit on SIGTERM.
#
#   play_in_window.sh ROADRULES CONTENT WORKDIR
set -euo pipefail
roadrules=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data"
fail() { echo "play_in_window: $*" >&2; exit 1; }
for tool in Xvfb xdotool import convert python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

width=1280 height=720
# Where the buttons are, from the scenes' own rectangles at this window size.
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
centre() {  # centre ID -> "X Y"
    awk -v id="#$1" '$1 == "rect" && $2 == id { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$work/rects.txt"
}

# A display of our own: the first free number from 90.
display=90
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
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

"$roadrules" --content "$content" --data-dir "$work/data" play --software --window "${width}x${height}" \
    > "$work/game.log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --name "Road Rules" | head -1)
[ -n "$window" ] || fail "no window appeared"
xdotool windowmove "$window" 0 0
sleep 1.5

click() {  # click ID: a press and release at the element's centre
    local at; at=$(centre "$1")
    [ -n "$at" ] || fail "no rectangle for #$1"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at click 1
}
pixel() {  # pixel X Y -> "R G B" of the window's picture now
    import -window "$window" "$work/shot.png"
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

# A full-screen test ad has a striped yellow frame down its left edge; a player closes it with
# the X in the top-right corner (48 dp square, 16 dp from the edges, the screen 800 dp wide).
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
    ads_closed=$((ads_closed + 1))
    sleep 0.5
}
ads_closed=0

click accept
sleep 3   # the notice's delay, then the menu
close_ad
# The menu's Play button is green where the scene puts it.
read -r r g b <<< "$(pixel $(centre play))"
[ "$g" -gt 120 ] && [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ] || fail "the menu's Play button is not drawn where it is (colour $r $g $b)"
cp "$work/shot.png" "$work/menu.png"

for step in play selectButton careerButton level0 startButton; do
    click "$step"; sleep 0.7; close_ad
done
sleep 4   # the loading screen, then the level
close_ad
sleep 7.5 # the level's opening panel
xdotool key --window "$window" Return   # the engine
sleep 0.5
xdotool keydown --window "$window" Up
sleep 1.5
import -window "$window" "$work/level.png"
sleep 0.5
import -window "$window" "$work/level-later.png"
xdotool keyup --window "$window" Up
# The camera follows the car: when it drives, the city moves under it between two pictures.
moved=$(compare -metric AE -fuzz 5% "$work/level.png" "$work/level-later.png" /dev/null 2>&1 || true)
[ "${moved%%.*}" -gt 2000 ] 2>/dev/null || fail "the car did not drive off on the keys ($moved pixels changed)"

# What the system sends when it closes the app (a desktop's logout, a terminal's Ctrl+C is SIGINT).
kill -TERM "$game"
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then fail "the game did not quit on SIGTERM"; fi
wait "$game" && status=0 || status=$?
game=
[ "$status" -eq 0 ] || fail "the game exited with $status: $(tail -3 "$work/game.log")"

# What the run left behind, as a player's device would keep it.
python3 - "$work/data" <<'PY' || exit 1
import json, sqlite3, sys, os
data = sys.argv[1]
def fail(why):
    print("play_in_window: " + why, file=sys.stderr); sys.exit(1)
consent = json.load(open(os.path.join(data, "consent.json")))
db = sqlite3.connect(os.path.join(data, "analytics.db"))
screens = [r[0] for r in db.execute("SELECT name FROM events WHERE kind = 'first'")]
if "MAINMENU" not in screens: fail("no menu visit in analytics.db: %s" % screens)
if "GamePlay" not in screens: fail("the level was never reached: %s" % screens)
prefs = sqlite3.connect(os.path.join(data, "save.db"))
keys = [bytes(r[0]).decode() for r in prefs.execute("SELECT key FROM prefs")]
if not keys: fail("save.db holds no preferences after a played run")
print("play_in_window: menu and level reached; save.db keys: %s" % ", ".join(sorted(keys)[:8]))
PY
echo "play_in_window: $ads_closed full-screen ads closed on the way"
echo "play_in_window: ok"
