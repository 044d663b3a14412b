# The idle time-out through the real clock: 120 seconds without a key at the main
# menu fill the idle gauge and end the program with "Inactive Timeout." on the
# status row and exit status 0. Two minutes long, so it has a label of its own
# (e2e_slow) that `make test` leaves out.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin timeout

mkdir "$E2E_DIR/door"
screens_start "$E2E_DIR/door"
started=$SECONDS
e2e_check_idle "$E2E_PID"

# Polled once a second: there is nothing to see in between but the gauge, which
# fills as the seconds pass (blocks of 15 and 11 before the empty ones of 8).
waited_out() { [ -s "$E2E_DIR/status" ]; }
gauge_filling=no
while ! waited_out; do
    [ $((SECONDS - started)) -lt 150 ] || e2e_fail "no time-out after $((SECONDS - started)) seconds"
    screens_seen_matches 1 foreground '^.{71}f*b8+9$' && gauge_filling=yes
    sleep 1
done
elapsed=$((SECONDS - started))
[ $gauge_filling = yes ] || e2e_fail "the idle gauge was never seen filling"
e2e_expect_end "exit 0"
e2e_check_terminal_restored
# The 120th change of the clock's second ends the wait; the exit pause adds one second.
[ $elapsed -ge 119 ] || e2e_fail "the program timed out after $elapsed seconds"
e2e_wait_for_text "e2e-prompt\$"
# The prompt below the screen scrolled it up by one row.
screens_check_row 23 "■ Inactive Timeout." "s$(screens_repeat f 18)" ""
screens_check "$SCREENS_GOLDEN/shell_main_menu.screen" -- --rows 25:24:1
# The header, scrolled into the history: the gauge full, all eight blocks in colour 15.
e2e_tmux capture-pane -p -e -N -t e2e -S -1 -E -1 >"$E2E_DIR/header.txt"
"$E2E_SCREEN" decode "$E2E_DIR/header.txt" --rows 1:1:1 | sed -n 3p | grep -qE '^.{71}f{8}9$' ||
    e2e_fail "the gauge was not full at the time-out: $("$E2E_SCREEN" decode "$E2E_DIR/header.txt" --rows 1:1:1)"
