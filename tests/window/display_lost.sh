#!/usr/bin/env bash
# A display that disappears while the game is played: roadrules play under Xvfb, the privacy
# notice accepted (so there is something to keep), then the X server killed under the game. The
# game must say in one line that the display was lost, exit non-zero, and leave its preferences
# and the consent on disk.
#
#   display_lost.sh ROADRULES CONTENT WORKDIR
set -euo pipefail
roadrules=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data"
fail() { echo "display_lost: $*" >&2; exit 1; }
# shellcheck source=window-lib.sh
. "$(dirname "$0")/window-lib.sh"
require_tools Xvfb xdotool import convert python3

width=1280 height=720
measure_rects "$width" "$height" <<PLAY
load Splash
rect #accept
load MainMenu
rect #play
PLAY
start_xvfb "$width" "$height"

"$roadrules" --content "$content" --data-dir "$work/data" play --software --window "${width}x${height}" \
    > "$work/game.log" 2>&1 &
game=$!
find_window
wait_until 60 shows_green accept || fail "the privacy notice's Accept never showed"
click accept
# The notice's delay, then the menu (an ad may come first).
wait_until 60 shows_green_past_ads play || fail "the menu never showed after the notice"

kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game went on without its display"
wait "$game" && status=0 || status=$?
game=
[ "$status" -ne 0 ] || fail "the game exited 0 without its display"
grep -q "roadrules play: the display was lost" "$work/game.log" ||
    fail "no line says the display was lost: $(tail -3 "$work/game.log")"

python3 - "$work/data" <<'PY' || exit 1
import json, sqlite3, sys, os
data = sys.argv[1]
def fail(why):
    print("display_lost: " + why, file=sys.stderr); sys.exit(1)
consent = json.load(open(os.path.join(data, "consent.json")))
prefs = sqlite3.connect(os.path.join(data, "save.db"))
keys = [bytes(r[0]).decode() for r in prefs.execute("SELECT key FROM prefs")]
if not keys: fail("save.db holds no preferences after the display was lost")
print("display_lost: save.db keys kept: %s" % ", ".join(sorted(keys)[:8]))
PY
echo "display_lost: ok (exit $status)"
