#!/usr/bin/env bash
# The terminal that started the game closing: roadrules play under Xvfb, the privacy notice
# accepted (so there is something to keep), then SIGHUP. The game must end as for SIGTERM: exit 0
# of its own, with its preferences and the consent on disk.
#
#   hangup.sh ROADRULES CONTENT WORKDIR
set -euo pipefail
roadrules=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data"
fail() { echo "hangup: $*" >&2; exit 1; }
# shellcheck source=window-lib.sh
. "$(dirname "$0")/window-lib.sh"
require_tools Xvfb xdotool python3

width=1280 height=720
measure_rects "$width" "$height" <<PLAY
load Splash
rect #accept
PLAY
start_xvfb "$width" "$height"

"$roadrules" --content "$content" --data-dir "$work/data" play --software --window "${width}x${height}" \
    > "$work/game.log" 2>&1 &
game=$!
find_window
sleep 1.5
click accept
sleep 3  # the notice's delay, then the menu

kill -HUP "$game"
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game went on after SIGHUP"
wait "$game" && status=0 || status=$?
game=
[ "$status" -eq 0 ] || fail "the game ended with $status on SIGHUP, not by quitting: $(tail -3 "$work/game.log")"

python3 - "$work/data" <<'PY' || exit 1
import json, sqlite3, sys, os
data = sys.argv[1]
def fail(why):
    print("hangup: " + why, file=sys.stderr); sys.exit(1)
json.load(open(os.path.join(data, "consent.json")))
if os.path.exists(os.path.join(data, "save.db-wal")): fail("save.db was not closed: its log is still there")
prefs = sqlite3.connect(os.path.join(data, "save.db"))
if not list(prefs.execute("SELECT key FROM prefs")): fail("save.db holds no preferences after SIGHUP")
PY
echo "hangup: ok"
