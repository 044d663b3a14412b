# A save past the file size limit (ulimit -f): the write fails with an error report
# instead of SIGXFSZ killing the program in the middle of it, and the old file, and
# nothing else, is left in the door folder. BRIVELLE.CFG through S, BRIVELLE.DAT
# through an added post, and BRIVELLE.CFG through the command line.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin signals_file_size

limited() {
    e2e_start_in_scratch "$E2E_DIR/door" -- bash -c 'ulimit -f 0 && exec "$0"' "$E2E_BVCONFIG"
    e2e_wait_for_text "[Q]uit BVC"
}

expect_refused_save() {
    local before=$1 what=$2
    e2e_wait_for_text "File too large"
    [ "$(screens_door_bytes)" = "$before" ] || e2e_fail "the failed save of $what changed the door folder"
    e2e_tmux kill-session -t e2e
}

mkdir "$E2E_DIR/door"
cp -R "$E2E_SOURCE_DIR/demo/." "$E2E_DIR/door/"
sed -i "s/-2026~/-$(date +%Y)~/" "$E2E_DIR/door/BRIVELLE.DAT"  # no post pruned as old

limited
before=$(screens_door_bytes)
e2e_keys c
e2e_wait_for_text "A[u]to Command Line"
e2e_keys t  # a save that changes nothing writes nothing: change the topic
e2e_wait_for_text "Topic Sentence:"
e2e_text "A topic the limit keeps out"
e2e_keys Enter
e2e_wait_for_text "A[u]to Command Line"
e2e_keys s
expect_refused_save "$before" BRIVELLE.CFG

rm -rf "$E2E_DIR/work" && mkdir "$E2E_DIR/work"
limited
before=$(screens_door_bytes)
e2e_keys a
e2e_wait_for_text "[M]ass Kill"
e2e_keys a
e2e_wait_for_text "Name [UNKNOWN]"
for prompt in "Enter Month" "Enter Day" "Enter Year" "AutoMessage:"; do
    e2e_keys Enter
    e2e_wait_for_text "$prompt"
done
e2e_text "Too large to save"
e2e_keys Enter
expect_refused_save "$before" BRIVELLE.DAT

# The command line likewise: a report and exit status 74, the file as it was. (Its
# output goes through a pipe: a write to a file would meet the limit too.)
rm -rf "$E2E_DIR/work" && mkdir "$E2E_DIR/work" && cp -R "$E2E_DIR/door/." "$E2E_DIR/work/"
before=$(screens_door_bytes)
status=0
report=$(cd "$E2E_DIR/work" && bash -c 'ulimit -f 0 && exec "$0" config set AC 20' "$E2E_BVCONFIG" 2>&1) || status=$?
[ "$status" = 74 ] || e2e_fail "config set past the file size limit ended with status $status: $report"
grep -q "File too large" <<<"$report" || e2e_fail "config set past the file size limit reported: $report"
[ "$(screens_door_bytes)" = "$before" ] || e2e_fail "the failed config set changed the door folder"
