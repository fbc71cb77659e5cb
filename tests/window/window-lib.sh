# What the scripts that drive `roadrules play` in a real window share (the window tests and the
# window benchmarks): an X server of their own, where the scenes put their elements, the game
# started, its window, clicks, what it shows, its end, what it kept. Sourced after setting
# `roadrules`, `content` and `work` and defining `fail`.

require_tools() {  # require_tools TOOL...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
    done
}

# measure_rects W H < LINES: the play-script lines (`load SCENE`, `rect #ID`) run headless at a
# W x H screen; each element's rectangle, as the scenes lay it out there, lands in $work/rects.txt.
measure_rects() {
    { echo "screen ${1}x${2}"; cat; } > "$work/rects.play"
    "$roadrules" --content "$content" run "$work/rects.play" > "$work/rects.txt" 2>&1 ||
        fail "rects: $(tail -1 "$work/rects.txt")"
}

centre() {  # centre ID -> "X Y", the centre of #ID's rectangle from measure_rects
    awk -v id="#$1" '$1 == "rect" && $2 == id { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2 }' "$work/rects.txt"
}

stop_window_processes() {
    if [ -n "${game:-}" ]; then kill "$game" 2>/dev/null || true; fi
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
}

# start_xvfb W H: an X server of our own on a display number it picks itself (so scripts run side
# by side never share one), its pid in $xvfb; DISPLAY and SDL's drivers set for the game; the game
# ($game, when set) and the server stopped when the script exits. -noreset: by default a server
# resets itself when its last client leaves, so the readiness check's own disconnect starts a reset
# that the next client (xdotool, the game) can run into on a busy machine and fail to connect.
start_xvfb() {
    game=
    : > "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset 3> "$work/display" > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    trap stop_window_processes EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -1 "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not answer: $(cat "$work/xvfb.log")"
}

# start_play ARGS...: `roadrules play ARGS` on $content and the data directory $work/data, its
# output in $work/game.log, its pid in $game (stopped with the X server when the script exits).
start_play() {
    "$roadrules" --content "$content" --data-dir "$work/data" play "$@" > "$work/game.log" 2>&1 &
    game=$!
}

# find_window: the game's window, its id in $window, moved to the screen's top-left corner so
# that the scenes' rectangles are the screen's.
find_window() {
    window=$(xdotool search --sync --onlyvisible --name "Road Rules" | head -1)
    [ -n "$window" ] || fail "no window appeared"
    xdotool windowmove "$window" 0 0
}

click() {  # click ID: a press and release at the centre of #ID
    local at
    at=$(centre "$1")
    [ -n "$at" ] || fail "no rectangle for #$1"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at click 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every fifth of a second until it succeeds; fails
# (returns 1) once SECONDS have passed without. For what the game shows after its own delays (the
# notice, the loading screen, a level's opening panel): the script goes on as soon as it is there,
# and a slow machine gets the time it needs.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

shoot() {  # the window's picture now, in $work/shot.png
    import -window "$window" "$work/shot.png"
}

shot_pixel() {  # shot_pixel X Y -> "R G B" of the picture in $work/shot.png
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

pixel() {  # pixel X Y -> "R G B" of the window's picture now (the picture in $work/shot.png)
    shoot
    shot_pixel "$1" "$2"
}

green() {  # green "R G B": whether the colour is the green of a lit button
    local r g b
    read -r r g b <<< "$1"
    [ "$g" -gt 120 ] && [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ]
}

# shows_green ID: the window shows the green of a lit button (the notice's Accept, the menu's Play,
# the level's Engine) just inside the right end of #ID's rectangle, clear of its label (and of the
# engine's lamp at the left end). Dimmed under a panel or covered by an ad, it is not.
shows_green() {
    local at
    at=$(awk -v id="#$1" '$1 == "rect" && $2 == id { printf "%d %d", $3 + $5 - 12, $4 + $6 / 2 }' "$work/rects.txt")
    [ -n "$at" ] || fail "no rectangle for #$1"
    # shellcheck disable=SC2086
    green "$(pixel $at)"
}

# ad_shown: a full-screen test ad is on screen: a test ad has a striped yellow frame down its left
# edge.
ad_shown() {
    shoot
    local y r g b
    for y in 60 180 300 420 540 660; do
        read -r r g b <<< "$(shot_pixel 14 "$y")"
        [ "$r" -gt 200 ] && [ "$g" -gt 150 ] && [ "$b" -lt 100 ] && return 0
    done
    return 1
}

# close_ad: closes the full-screen test ad on screen, if one is, as a player does: its X sits in the
# top-right corner (48 dp square, 16 dp from the edges, the screen 800 dp wide). Counts what it
# closed in $ads_closed. Needs $width.
ads_closed=0
close_ad() {
    ad_shown || return 0
    local side=$((48 * width / 800)) margin=$((16 * width / 800))
    xdotool mousemove --window "$window" $((width - margin - side / 2)) $((margin + side / 2)) click 1
    ads_closed=$((ads_closed + 1))
    sleep 0.5
}

# shows_green_past_ads ID: closes an ad in the way, then whether #ID shows its green (for
# wait_until, where the game may put up an ad before the screen it goes to).
shows_green_past_ads() {
    close_ad
    shows_green "$1"
}

# accept_notice: clicks the privacy notice's Accept once it shows, then waits for the menu, past
# a full-screen ad that may come first. Needs #accept and #play from measure_rects.
accept_notice() {
    wait_until 60 shows_green accept || fail "the privacy notice's Accept never showed"
    click accept
    wait_until 60 shows_green_past_ads play || fail "the menu never showed after the notice"
}

notice_and_menu_rects() {  # the measure_rects lines for what accept_notice looks at, the menu loaded last
    printf '%s\n' "load Splash" "rect #accept" "load MainMenu" "rect #play"
}

# start_at_menu W H: the game in a W x H window on an X server of its own (software drawing), the
# privacy notice accepted and the menu shown. Needs #accept and #play from measure_rects.
start_at_menu() {
    start_xvfb "$1" "$2"
    start_play --software --window "${1}x${2}"
    find_window
    accept_notice
}

log_says() {  # log_says TEXT: the game's output so far has a line with TEXT
    grep -q "$1" "$work/game.log"
}

game_ended() {
    ! kill -0 "$game" 2>/dev/null
}

# await_game_end SECONDS: waits until the game has ended, SECONDS at the most; its exit status in
# $status, and $game cleared. Returns 1 while it still runs.
await_game_end() {
    wait_until "$1" game_ended || return 1
    wait "$game" && status=0 || status=$?
    game=
}

# quit_on_signal SIGNAL SECONDS: sends SIGNAL (TERM, HUP, ...) to the game, which must quit of its
# own within SECONDS, with exit status 0, as when the system closes the app.
quit_on_signal() {
    kill "-$1" "$game"
    await_game_end "$2" || fail "the game did not quit on SIG$1"
    [ "$status" -eq 0 ] || fail "the game exited with $status on SIG$1: $(tail -3 "$work/game.log")"
}

# kept_preferences: what a run must leave in $work/data: the consent in consent.json and
# preferences in save.db. Prints save.db's first eight keys, sorted, on one line; otherwise says
# what is missing and returns 1.
kept_preferences() {
    python3 - "$work/data" <<'PY'
import json, os, sqlite3, sys
data = sys.argv[1]
try:
    json.load(open(os.path.join(data, "consent.json")))
except (OSError, ValueError) as error:
    sys.exit("the consent was not kept (%s)" % error)
save = os.path.join(data, "save.db")
if not os.path.isfile(save):
    sys.exit("there is no save.db")
keys = [k if isinstance(k, str) else bytes(k).decode() for (k,) in sqlite3.connect(save).execute("SELECT key FROM prefs")]
if not keys:
    sys.exit("save.db holds no preferences")
print(", ".join(sorted(keys)[:8]))
PY
}
