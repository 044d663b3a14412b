#!/bin/sh
# No files of the program include each other in a loop: a source file and its
# header count as one, and an include of another's header is an arrow to it.
# Every arrow then runs one way, which tsort proves by finding an order.
# Usage: include_loops_test.sh SOURCE_DIR
set -eu
cd "$1/src"
edges=$(mktemp /tmp/bvconfig-includes.XXXXXX)
trap 'rm -f "$edges" "$edges.loops"' EXIT
for file in */*.cpp */*.h; do
    from=${file%.*}
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while read -r included; do
        [ -e "$included" ] || continue  # a generated header or one of another tree
        to=${included%.*}
        [ "$to" = "$from" ] || echo "$from $to"
    done
done >"$edges"
if ! tsort "$edges" >/dev/null 2>"$edges.loops"; then
    echo "FAIL: files that include each other in a loop:"
    sed -e 's/^tsort: //' -e 's/^.*: input contains a loop:$/a loop:/' "$edges.loops"
    exit 1
fi
echo "no include loop among $(wc -l <"$edges") includes"
