# Ctrl-C while S waits for a lock another program holds: the wait gives way at
# once and the program dies of the signal, the terminal restored and the file as
# it was; it does not sit out the rest of the five-second wait.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin signals_lock_wait

[ -x "${E2E_DOOR_NODE:-}" ] || e2e_fail "no door node (E2E_DOOR_NODE)"
mkdir "$E2E_DIR/door"
printf 'TS:the old topic\r\n' >"$E2E_DIR/door/BRIVELLE.CFG"
screens_start "$E2E_DIR/door"
work="$E2E_DIR/work"
before=$(cat "$work/BRIVELLE.CFG")

e2e_keys c
e2e_wait_for_text "[R]eturn without Saving"
e2e_keys t
e2e_wait_for_text "Topic Sentence:"
e2e_text "A topic never saved"
e2e_keys Enter
e2e_wait_for_text "A topic never saved"
"$E2E_DOOR_NODE" hold "$work/BRIVELLE.CFG" 30 >"$E2E_DIR/holder.out" &
holder=$!
e2e_on_end e2e_stop_process "$holder"
e2e_wait_until grep -q locked "$E2E_DIR/holder.out"
e2e_keys s
e2e_wait_for_text "BRIVELLE.CFG is locked by another program; waiting..."
started=$(date +%s%N)
e2e_keys C-c
e2e_expect_end "signal $(kill -l INT)"
took=$((($(date +%s%N) - started) / 1000000))
[ "$took" -lt 2000 ] || e2e_fail "the program ended ${took} ms after Ctrl-C: it sat out the lock wait"
e2e_check_terminal_restored
[ "$(cat "$work/BRIVELLE.CFG")" = "$before" ] || e2e_fail "the file changed"
