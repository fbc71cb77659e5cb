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
notice_and_menu_rects | measure_rects "$width" "$height"
start_at_menu "$width" "$height"

kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
await_game_end 10 || fail "the game went on without its display"
[ "$status" -ne 0 ] || fail "the game exited 0 without its display"
log_says "roadrules play: the display was lost" || fail "no line says the display was lost: $(tail -3 "$work/game.log")"

keys=$(kept_preferences 2>&1) || fail "after the display was lost, $keys"
echo "display_lost: save.db keys kept: $keys"
echo "display_lost: ok (exit $status)"
