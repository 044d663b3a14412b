#!/bin/sh
# scripts/redate-posts, as make run uses it on its scratch copy of demo/: the
# newest post dated yesterday, the days between the posts kept, nothing in the
# future, every post still listed; a line without a date stays as it was.
# Usage: redate_posts_test.sh BVCONFIG SOURCE_DIR
set -u
bvconfig=$1
source=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bv-redate.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

days() {  # the day numbers of a file's dates, one a line
    grep -a '~' "$1" | cut -d'~' -f2 | while read -r d; do
        echo $(($(date -u -d "$(echo "$d" | sed 's/^\(..\)-\(..\)-\(....\)$/\3-\1-\2/') 12:00" +%s) / 86400))
    done
}

cp "$source/demo/BRIVELLE.DAT" "$scratch/"
printf 'not a post\r\n' >>"$scratch/BRIVELLE.DAT"
"$source/scripts/redate-posts" "$scratch/BRIVELLE.DAT" || fail "redate-posts failed"
yesterday=$(($(date -u -d "$(date +%F) 12:00" +%s) / 86400 - 1))
old=$(days "$source/demo/BRIVELLE.DAT")
new=$(days "$scratch/BRIVELLE.DAT")
[ "$(echo "$new" | sort -n | tail -1)" = "$yesterday" ] || fail "the newest post is not dated yesterday: $new"
old_gaps=$(echo "$old" | awk 'NR > 1 { print $1 - last } { last = $1 }')
new_gaps=$(echo "$new" | awk 'NR > 1 { print $1 - last } { last = $1 }')
[ "$old_gaps" = "$new_gaps" ] || fail "the days between the posts changed: $old_gaps / $new_gaps"
[ "$(grep -ac '' "$scratch/BRIVELLE.DAT")" = "$(($(grep -ac '' "$source/demo/BRIVELLE.DAT") + 1))" ] ||
    fail "lines were lost or added"
[ "$(tail -n 1 "$scratch/BRIVELLE.DAT")" = "$(printf 'not a post\r')" ] || fail "a line without a date changed"
cut -d'~' -f1,3 "$source/demo/BRIVELLE.DAT" >"$scratch/old-texts"
head -n -1 "$scratch/BRIVELLE.DAT" | cut -d'~' -f1,3 | cmp -s - "$scratch/old-texts" ||
    fail "the posters or texts changed"
# Every sample post lists, none pruned as old (the line without a date is).
want=$(grep -ac '~' "$source/demo/BRIVELLE.DAT")
got=$("$bvconfig" -d "$scratch" automsg list --json </dev/null | grep -o '"number"' | wc -l)
[ "$got" -eq "$want" ] || fail "$got of the $want re-dated posts list"
exit $failed
