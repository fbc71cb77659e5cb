#!/usr/bin/env bash
# run-fuzzers.sh BUILD_DIR SECONDS JOBS [TARGET...]: runs each fuzz target (all by default) for
# SECONDS, JOBS at a time, from the seeds (make-seeds.sh) and the corpus earlier runs kept in
# BUILD_DIR/fuzz-corpus/TARGET. Prints each target's executions; an input that fails is written to
# BUILD_DIR/fuzz-findings/TARGET/ and the exit status is 1. A failing input belongs in
# tests/fuzz/regressions/TARGET/ once it is understood, so that the normal test run replays it.
set -euo pipefail
build=$(cd "$1" && pwd) seconds=$2 jobs=$3
shift 3
src=$(cd "$(dirname "$0")/../.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene play_script ads_json settings_json save_db analytics_db consent_json)

"$src/tests/fuzz/make-seeds.sh" "$src" "$build/roadrules" "$build/fuzz-seeds"
mkdir -p "$build/fuzz-logs"

run_one() {
  local t=$1
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-findings/$t"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-findings/$t/" "$build/fuzz-corpus/$t" "$build/fuzz-seeds/$t" \
    > "$build/fuzz-logs/$t.log" 2>&1 || true
}
export -f run_one
export build seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$t.log" | tail -1)
  found=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$build/fuzz-logs/$t.log")
  if [ -n "$found" ] || [ -z "$runs" ]; then
    echo "fuzz $t: FAILED after ${runs:-?} executions: ${found:-see $build/fuzz-logs/$t.log}"
    grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|fuzz:)' "$build/fuzz-logs/$t.log" || true
    status=1
  else
    echo "fuzz $t: $runs executions in ${seconds} s, no finding"
  fi
done
exit $status
