#!/usr/bin/env bash
# Measures the game in a window: the autopilot drives a level under Xvfb with SDL's software
# renderer at 1280x720 for SECONDS (default 60) while the mouse moves over the window every
# 50 ms (input that does not take over from the demo); before that, in a run of its own, the
# pause panel shows for 10 s.
# Prints the share of frames whose work (start to present) or interval (start to next start)
# is over 16.7 ms, the input-to-present latency (from an event's timestamp to the present of
# the frame that took it) and the CPU used while paused. Release build; the machine is shared,
# so run it a few times and take the median.
#
#   bench/window_frames.sh build/release/roadrules content [SECONDS]
set -euo pipefail
roadrules=$1 content=$2 seconds=${3:-60}
work=$(mktemp -d)
fail() { echo "window_frames: $*" >&2; exit 1; }
# shellcheck source=../tests/window/window-lib.sh
. "$(dirname "$0")/../tests/window/window-lib.sh"
require_tools Xvfb xdotool
start_xvfb 1280 720
trap 'stop_window_processes; rm -rf "$work"' EXIT

start_game() {  # start_game: the demo in the window, until it drives
    rm -rf "$work/data" "$work/game.log"
    "$roadrules" --content "$content" --data-dir "$work/data" play --software --autopilot --window 1280x720 \
        --frame-log "$work/frames.txt" > "$work/game.log" 2>&1 &
    game=$!
    find_window
    until grep -q "demo: the autopilot drives" "$work/game.log"; do sleep 0.1; done
}
stop_game() { kill -TERM "$game"; wait "$game" || true; game=; }

# The pause panel: the level's start panel over and the car under way, Escape hands the game over
# and a second one pauses.
start_game
sleep 10
xdotool key --window "$window" Escape
sleep 0.5
xdotool key --window "$window" Escape
sleep 2
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
c0=$(cpu); t0=$(date +%s.%N)
sleep 10
c1=$(cpu); t1=$(date +%s.%N)
stop_game

start_game
from=$(wc -l < "$work/frames.txt")
end=$(( $(date +%s) + seconds ))
x=300
while [ "$(date +%s)" -lt "$end" ]; do
    x=$(( x == 300 ? 900 : 300 ))
    xdotool mousemove --window "$window" "$x" 400
    sleep 0.05
done
to=$(wc -l < "$work/frames.txt")
stop_game

sed -n "$((from + 1)),${to}p" "$work/frames.txt" > "$work/level.txt"
python3 - "$work/level.txt" "$ticks" "$c0" "$c1" "$t0" "$t1" <<'PY'
import statistics, sys
rows = [list(map(int, line.split())) for line in open(sys.argv[1])]
ticks, c0, c1, t0, t1 = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6])
start = [r[1] / 1000 for r in rows]    # ms
work = [r[2] / 1000 for r in rows]     # ms
gaps = [b - a for a, b in zip(start, start[1:])]
n = len(rows)
print(f"frames {n} over {(start[-1] - start[0]) / 1000:.1f} s; work median {statistics.median(work):.2f} ms, "
      f"worst {max(work):.1f} ms")
over_work = sum(w > 16.7 for w in work)
over_gap = sum(g > 16.7 for g in gaps)
late_gap = sum(g > 16.7 * 1.5 for g in gaps)
print(f"work over 16.7 ms: {over_work} ({100 * over_work / n:.2f}%); start to start over 16.7 ms: {over_gap} "
      f"({100 * over_gap / len(gaps):.2f}%), over 25 ms (a missed frame): {late_gap} ({100 * late_gap / len(gaps):.2f}%), "
      f"worst {max(gaps):.1f} ms")
# From the oldest input event a frame took to that frame's present; the same frame when it waited
# no longer than one frame period and the frame's work, give or take the timestamps' millisecond.
lat = [(r[3] - r[6], w) for r, w in zip(rows, work) if r[6] >= 0]
if lat:
    ms = sorted(l for l, _ in lat)
    late = sum(l > 16.7 + w + 1 for l, w in lat)
    print(f"input to present, {len(ms)} frames with input: median {statistics.median(ms):.0f} ms, "
          f"95th {ms[int(len(ms) * 0.95)]} ms, worst {ms[-1]} ms; later than the frame after the event: {late}")
print(f"paused: {100 * (c1 - c0) / ticks / (t1 - t0):.1f}% of a core")
PY
