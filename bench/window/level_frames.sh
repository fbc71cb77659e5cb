#!/usr/bin/env bash
# The game's own work per frame while the autopilot's demo drives one level in a window under
# Xvfb, at 1280x720 with SDL's software renderer: from the frame log (FrameLog.hpp), the frames of
# SECONDS (default 5) starting 6 s after the demo starts driving the level, past the level's
# opening panel. Prints one line:
#
#   level 12: 300 frames, work median 4.81 ms, 95th 6.02 ms
#
# The browser's test (web/test/page.mjs) measures the page the same way, in the same run.
#
#   bench/window/level_frames.sh ROADRULES CONTENT LEVEL [SECONDS]
set -euo pipefail
roadrules=$1 content=$2 level=$3 seconds=${4:-5}
work=$(mktemp -d)
fail() { echo "level_frames: $*" >&2; exit 1; }
# shellcheck source=../../tests/window/window-lib.sh
. "$(dirname "$0")/../../tests/window/window-lib.sh"
require_tools Xvfb xdotool
start_xvfb 1280 720
trap 'stop_window_processes; rm -rf "$work"' EXIT

"$roadrules" --content "$content" --data-dir "$work/data" play --software --autopilot --level "$level" \
    --window 1280x720 --frame-log "$work/frames.txt" > "$work/game.log" 2>&1 &
game=$!
for _ in $(seq 600); do grep -q "demo: the autopilot drives level $level" "$work/game.log" && break; sleep 0.1; done
grep -q "demo: the autopilot drives level $level" "$work/game.log" || fail "the demo did not drive level $level"
sleep 6
from=$(wc -l < "$work/frames.txt")
sleep "$seconds"
to=$(wc -l < "$work/frames.txt")
kill -TERM "$game"
wait "$game" || true
game=
sed -n "$((from + 1)),${to}p" "$work/frames.txt" | python3 -c "
import statistics, sys
work = sorted(int(line.split()[2]) / 1000 for line in sys.stdin)
print(f'level $level: {len(work)} frames, work median {statistics.median(work):.2f} ms, 95th {work[int(len(work) * 0.95)]:.2f} ms')
"
