#!/usr/bin/env bash
# A window resized far past what can be drawn (a tool or a window manager that ignores the game's
# maximum size; X cuts 100000 to 34464 a side): the game puts it back within 8192 pixels a side at
# once and plays on at an ordinary size again; SIGTERM still ends it cleanly.
#
#   resize_in_window.sh ROADRULES CONTENT WORKDIR [--software]
set -euo pipefail
roadrules=$1 content=$2 work=$3 renderer=${4:-}
rm -rf "$work" && mkdir -p "$work/data"
fail() { echo "resize_in_window: $*" >&2; exit 1; }
# shellcheck source=window-lib.sh
. "$(dirname "$0")/window-lib.sh"
require_tools Xvfb xdotool xwininfo

start_xvfb 1280 720
# shellcheck disable=SC2086
start_play $renderer --window 1280x720
find_window
sleep 1.5

side() {  # side WIDTH|HEIGHT: the window's side now
    xwininfo -id "$window" | awk -v what="$1:" '$1 == what { print $2 }'
}
xdotool windowsize "$window" 100000 100000 2>/dev/null || true
within=
for _ in $(seq 50); do
    sleep 0.1
    kill -0 "$game" 2>/dev/null || fail "the game ended on the resize: $(tail -3 "$work/game.log")"
    w=$(side Width) h=$(side Height)
    if [ "$w" -le 8192 ] && [ "$h" -le 8192 ]; then within=yes; break; fi
done
[ -n "$within" ] || fail "the window stayed ${w}x${h}, past 8192 a side"

xdotool windowsize "$window" 1000 600
sleep 1
kill -0 "$game" 2>/dev/null || fail "the game ended after the resize: $(tail -3 "$work/game.log")"
[ "$(side Width)" -eq 1000 ] || fail "an ordinary size was not kept: $(side Width) wide"

quit_on_signal TERM 5
echo "resize_in_window: ok"
