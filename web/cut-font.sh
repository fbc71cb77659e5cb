#!/usr/bin/env bash
# The page's font, cut to the glyphs the game can draw: every character of the texts in the
# content folder and all of Latin-1 (what a player's name or a translation may bring). Hinting,
# kerning and every layout feature are kept, so that text is drawn exactly as with the whole font.
#   cut-font.sh FONT CONTENT-DIR OUT
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: cut-font.sh FONT CONTENT-DIR OUT" >&2; exit 2; }
font=$1 content=$2 out=$3
command -v pyftsubset >/dev/null || { echo "cut-font.sh: no pyftsubset (scripts/install-web-deps installs fonttools)" >&2; exit 1; }
texts=$(mktemp)
trap 'rm -f "$texts"' EXIT
find "$content" -type f -name '*.json' -print0 | sort -z | xargs -0 cat >"$texts"
mkdir -p "$(dirname "$out")"
pyftsubset "$font" --text-file="$texts" --unicodes='U+0020-007E,U+00A0-00FF' --layout-features='*' \
  --legacy-kern --notdef-outline --name-IDs='*' --name-legacy --name-languages='*' --output-file="$out"
