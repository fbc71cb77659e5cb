#!/usr/bin/env bash
# run-fuzzers.sh BUILD_DIR SECONDS JOBS [TARGET...]: runs each fuzz target (all by default) for
# SECONDS, JOBS at a time, from the seeds (make-seeds.sh) and the corpus earlier runs kept in
# BUILD_DIR/fuzz-corpus/TARGET. Prints each target's executions; an input that fails is written to
# BUILD_DIR/fuzz-findings/TARGET/ and the exit status is 1. A failing input belongs in
# tests/fuzz/regressions/TARGET/ once it is understood, so that the normal test run replays it.
#
# FUZZ_WORKERS=N (default 1) runs each target as N processes sharing its corpus (libFuzzer's
# -jobs/-workers), for long campaigns on many cores; its executions are the sum of theirs. With
# JOBS targets at a time that is JOBS x N processes. FUZZ_RSS_MB (default 4096) is the memory a
# process may reach before libFuzzer calls the input a finding; many processes on a machine with
# little memory want less.
set -euo pipefail
build=$(cd "$1" && pwd) seconds=$2 jobs=$3
shift 3
src=$(cd "$(dirname "$0")/../.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene play_script ads_json settings_json save_db analytics_db consent_json)

"$src/tests/fuzz/make-seeds.sh" "$src" "$build/roadrules" "$build/fuzz-seeds"
mkdir -p "$build/fuzz-logs"

workers=${FUZZ_WORKERS:-1} rss=${FUZZ_RSS_MB:-4096}
[[ $workers =~ ^[1-9][0-9]*$ ]] || { echo "run-fuzzers: FUZZ_WORKERS must be a whole number from 1" >&2; exit 2; }
[[ $rss =~ ^[1-9][0-9]*$ ]] || { echo "run-fuzzers: FUZZ_RSS_MB must be a whole number of megabytes" >&2; exit 2; }

# Each target's logs: BUILD_DIR/fuzz-logs/TARGET/fuzz-K.log, one a process.
run_one() {
  local t=$1 logs=$build/fuzz-logs/$1
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-findings/$t"
  rm -rf "$logs" && mkdir -p "$logs"
  local fuzz=("$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb="$rss"
              -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t/")
  if [ "$workers" -eq 1 ]; then
    "${fuzz[@]}" "$build/fuzz-corpus/$t" "$build/fuzz-seeds/$t" > "$logs/fuzz-0.log" 2>&1 || true
  else
    # The workers write fuzz-K.log where they are started.
    (cd "$logs" && "${fuzz[@]}" -jobs="$workers" -workers="$workers" "$build/fuzz-corpus/$t" \
       "$build/fuzz-seeds/$t" > /dev/null 2>&1) || true
  fi
}
export -f run_one
export build seconds workers rss
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
for t in "${targets[@]}"; do
  logs=$build/fuzz-logs/$t
  text=$(cat "$logs"/fuzz-*.log 2>/dev/null || true)
  # Every process prints its executions when it ends; one that did not end cleanly did not.
  ended=$(grep -c '^stat::number_of_executed_units' <<<"$text" || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' <<<"$text" | awk '{ n += $1 } END { if (NR) print n }')
  # A slow unit is not a fault: on a busy machine (a campaign under nice) any input can be slow.
  found=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' <<<"$text" | grep -v '/slow-unit-' || true)
  if [ -n "$found" ] || [ -z "$runs" ] || [ "$ended" -lt "$workers" ]; then
    echo "fuzz $t: FAILED after ${runs:-?} executions: ${found:-see $logs/}"
    grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|fuzz:)' <<<"$text" || true
    status=1
  else
    echo "fuzz $t: $runs executions in ${seconds} s, no finding"
  fi
done
exit $status
