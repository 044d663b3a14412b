#!/bin/sh
# Runs every libFuzzer target built in BUILD for SECONDS each, on a scratch copy
# of its seed corpus, and prints libFuzzer's execution count. A crash input is
# left in BUILD/fuzz-artifacts/ and fails the run.
# Usage: run_fuzz.sh BUILD SECONDS [TARGET...]
set -u
build=$(cd "$1" && pwd)
seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")" && pwd)
targets=${*:-"config_file number_text numeric_value automessage_parse automessage_load viewer_line line_reader"}
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
for target in $targets; do
  work="$build/fuzz-corpus/$target"
  rm -rf "$work" && mkdir -p "$work"
  cp "$source_dir/corpus/$target"/* "$work"/
  log="$build/fuzz-$target.log"
  echo "fuzzing $target for ${seconds}s"
  # Leaks are not faults here: the simulated platform lives for the whole process.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$work" >"$log" 2>&1
  result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "  $target: ${runs:-?} executions, exit $result"
  if [ "$result" -ne 0 ]; then
    status=1
    grep -E "fuzz check failed|ERROR|SUMMARY|runtime error" "$log" | head -5
    echo "  log: $log"
  fi
done
exit $status
