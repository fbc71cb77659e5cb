#!/usr/bin/env bash
# make-seeds.sh SOURCE_DIR ROADRULES OUT: the fuzz targets' starting inputs, from the game's content,
# the test fixtures and play scripts, the stores a short run of the game leaves behind, and the
# inputs kept in tests/fuzz/regressions/ and tests/fuzz/corpus/, into OUT/TARGET/ (made afresh).
set -euo pipefail
src=$1 roadrules=$2 out=$3
rm -rf "$out"
for t in scene play_script ads_json settings_json save_db analytics_db consent_json; do mkdir -p "$out/$t"; done

# A scene file followed by each file it includes, as the scene target reads them (one level deep,
# as the game's scenes are).
scene_seed() {
  local content=$1 file=$2 name=$3
  {
    cat "$content/$file"
    { grep -o '"include": *"[^"]*"' "$content/$file" || true; } | sed 's/.*"\([^"]*\)"$/\1/' | while read -r inc; do
      [ -f "$content/$inc" ] || continue
      printf '\n@@ %s\n' "$inc"
      cat "$content/$inc"
    done
  } > "$out/scene/$name"
}
for f in "$src"/content/scenes/*.json; do scene_seed "$src/content" "scenes/${f##*/}" "content-${f##*/}"; done
for f in "$src"/content/levels/*.json; do
  { printf '{"objects": [{"include": "levels/%s"}]}\n@@ levels/%s\n' "${f##*/}" "${f##*/}"; cat "$f"; } \
    > "$out/scene/level-${f##*/}"
done
for f in "$src"/tests/fixtures/*/scenes/*.json "$src"/tests/fixtures/unit/content/scenes/*.json; do
  content=${f%/scenes/*}
  fixture=${content#"$src"/tests/fixtures/}
  scene_seed "$content" "scenes/${f##*/}" "${fixture//\//-}-${f##*/}"
done

find "$src/tests/play" -name '*.play' | while read -r f; do
  rel=${f#"$src"/tests/play/}
  cp "$f" "$out/play_script/${rel//\//-}"
done

cp "$src/content/ads.json" "$out/ads_json/content.json"
cp "$src/tests/fixtures/ads/ads.json" "$out/ads_json/fixture.json"
cp "$src/content/settings.json" "$out/settings_json/content.json"
for f in "$src"/tests/fixtures/*/settings.json; do
  fixture=${f%/settings.json}
  cp "$f" "$out/settings_json/${fixture##*/}.json"
done

# The stores as the game leaves them: after the privacy notice and the front end, and after a
# level skipped by a rewarded ad (ad and revenue events).
for script in frontend/front_end_flow ads_game/skip_level; do
  data=$(mktemp -d)
  "$roadrules" --data-dir "$data" --content "$src/content" run "$src/tests/play/$script.play" > /dev/null 2>&1 || true
  name=${script//\//-}
  [ -f "$data/save.db" ] && cp "$data/save.db" "$out/save_db/$name.db"
  [ -f "$data/analytics.db" ] && cp "$data/analytics.db" "$out/analytics_db/$name.db"
  [ -f "$data/consent.json" ] && cp "$data/consent.json" "$out/consent_json/$name.json"
  rm -rf "$data"
done
printf '{"consentStatus": "Obtained", "privacyOptions": "Required", "answered": true, "region": "eea"}\n' \
  > "$out/consent_json/eea-answered.json"
: > "$out/save_db/empty"
: > "$out/analytics_db/empty"

# The inputs that once failed, and those kept for a known fault that is still open (corpus/).
for t in "$out"/*; do
  t=${t##*/}
  for kept in "$src/tests/fuzz/regressions/$t" "$src/tests/fuzz/corpus/$t"; do
    if [ -d "$kept" ]; then cp "$kept"/* "$out/$t/"; fi
  done
done
