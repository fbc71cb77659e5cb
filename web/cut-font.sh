#!/usr/bin/env bash
# The page's font, cut to the glyphs the game can draw: every character of the texts in the
# content folder and of the game's sources (the texts the code builds: the driving report's ticks,
# crosses and stars, the route arrow's arrows, the signals' marks) and all of Latin-1 (what a player's name or a translation may bring). Hinting,
# kerning and every layout feature are kept, and so are the spacing modifier letters (U+02B0-02FF,
# 7 KB): without them some of the game's text came out a few pixels different from the whole
# font's, with them every screen is drawn exactly the same (make web-test compares them).
#   cut-font.sh FONT CONTENT-DIR SOURCE-DIR OUT
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: cut-font.sh FONT CONTENT-DIR SOURCE-DIR OUT" >&2; exit 2; }
font=$1 content=$2 sources=$3 out=$4
command -v pyftsubset >/dev/null || { echo "cut-font.sh: no pyftsubset (scripts/install-web-deps installs fonttools)" >&2; exit 1; }
texts=$(mktemp)
trap 'rm -f "$texts"' EXIT
# Code and JSON may write a character as an escape ("\u2192"): those are taken as the characters too.
{
  find "$content" -type f -name '*.json' -print0 | sort -z | xargs -0 cat
  find "$sources" -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 | sort -z | xargs -0 cat
} | python3 -c 'import re, sys; t = sys.stdin.read(); print(t + "".join(chr(int(h, 16)) for h in re.findall(r"\\u([0-9a-fA-F]{4})", t)))' >"$texts"
mkdir -p "$(dirname "$out")"
pyftsubset "$font" --text-file="$texts" --unicodes='U+0020-007E,U+00A0-00FF,U+02B0-02FF' --layout-features='*' \
  --legacy-kern --notdef-outline --name-IDs='*' --name-legacy --name-languages='*' --output-file="$out"
