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
require_tools Xvfb xdotool import convert python3

width=1280 height=720
notice_and_menu_rects | measure_rects "$width" "$height"
start_at_menu "$width" "$height"

quit_on_signal HUP 10
# Before anything opens save.db again: a closed store has folded its log in and removed it.
[ ! -e "$work/data/save.db-wal" ] || fail "save.db was not closed: its log is still there"
keys=$(kept_preferences 2>&1) || fail "after SIGHUP, $keys"
echo "hangup: ok"
