#!/bin/sh
# Runs every unit test program of a build as one process, then shuffled with
# three seeds, so a test that leaves state behind for the next one fails here
# (ctest gives each test a process of its own and would hide it).
# Usage: tests/run_gtest_binaries.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd) || exit 1
failed=0
found=0
for binary in "$build"/tests/*_tests; do
    [ -x "$binary" ] || continue
    found=$((found + 1))
    for run in plain 1 2 3; do
        if [ "$run" = plain ]; then
            set --
        else
            set -- --gtest_shuffle --gtest_random_seed="$run"
        fi
        if ! (cd "$build/tests" && "$binary" --gtest_brief=1 "$@") >"$build/gtest-run.log" 2>&1; then
            echo "FAILED: $binary $*" >&2
            grep -E '^\[  FAILED  \]|Failure$' "$build/gtest-run.log" >&2
            failed=1
        fi
    done
done
rm -f "$build/gtest-run.log"
if [ "$found" -eq 0 ]; then
    echo "no test programs under $build/tests" >&2
    exit 1
fi
[ "$failed" -eq 0 ] && echo "$found test programs passed as one process and shuffled (seeds 1 2 3)"
exit "$failed"
