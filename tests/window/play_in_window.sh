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
# shellcheck source=window-lib.sh
. "$(dirname "$0")/window-lib.sh"
require_tools Xvfb xdotool import convert python3

width=1280 height=720
# Where the buttons are, from the scenes' own rectangles at this window size.
{
    notice_and_menu_rects
    cat <<PLAY
rect #selectButton
rect #careerButton
rect #level0
rect #startButton
load GamePlay
rect #engineButton
PLAY
} | measure_rects "$width" "$height"
# A player who has seen the first drive's help on the controls (the play scripts test the help):
# the level's controls show as they are once the opening panel is gone.
echo "pref set DrivingHelpSeen 1" > "$work/help-seen.play"
"$roadrules" --content "$content" --data-dir "$work/data" run "$work/help-seen.play" > "$work/help-seen.log" 2>&1 ||
    fail "could not keep the help as seen: $(tail -1 "$work/help-seen.log")"
start_at_menu "$width" "$height"
# The menu's Play button is green where the scene puts it.
# shellcheck disable=SC2046
colour=$(pixel $(centre play))
green "$colour" || fail "the menu's Play button is not drawn where it is (colour $colour)"
cp "$work/shot.png" "$work/menu.png"

for step in play selectButton careerButton level0 startButton; do
    click "$step"; sleep 0.7; close_ad
done
# The loading screen, then the level's opening panel over the dimmed controls.
wait_until 90 shows_green_past_ads engineButton || fail "the level's controls never showed"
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
quit_on_signal TERM 5

# What the run left behind, as a player's device would keep it.
keys=$(kept_preferences 2>&1) || fail "after a played run, $keys"
python3 - "$work/data" <<'PY' || exit 1
import sqlite3, sys, os
def fail(why):
    print("play_in_window: " + why, file=sys.stderr); sys.exit(1)
db = sqlite3.connect(os.path.join(sys.argv[1], "analytics.db"))
screens = [r[0] for r in db.execute("SELECT name FROM events WHERE kind = 'first'")]
if "MAINMENU" not in screens: fail("no menu visit in analytics.db: %s" % screens)
if "GamePlay" not in screens: fail("the level was never reached: %s" % screens)
PY
echo "play_in_window: menu and level reached; save.db keys: $keys"
echo "play_in_window: $ads_closed full-screen ads closed on the way"
echo "play_in_window: ok"
