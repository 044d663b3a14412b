# SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT (Ctrl-\) sent to the real program at a
# place that a function reaches: it dies of the signal (SIGQUIT without a core dump),
# the terminal is restored, the door's files keep every byte, and (but after a
# hang-up) the last screen stays in view.
#
#   signals_at PLACE_FUNCTION   runs the four cases, each in a fresh copy of demo/
. "$(dirname "${BASH_SOURCE[0]}")/screens_lib.sh"

signals_at() {
    local place=$1 signal number before
    for signal in INT TERM HUP QUIT; do
        number=$(kill -l "$signal")
        screens_start "$E2E_SOURCE_DIR/demo"
        "$place"
        before=$(screens_door_bytes)
        screens_settled "$E2E_DIR/before.txt"
        "$E2E_SCREEN" decode "$E2E_DIR/before.txt" >"$E2E_DIR/before.screen"
        case $signal in
            INT) e2e_keys C-c ;;
            QUIT) e2e_keys 'C-\' ;;
            *) kill -s "$signal" "$E2E_PID" ;;
        esac
        e2e_expect_end "signal $number"
        e2e_check_terminal_restored
        [ "$(screens_door_bytes)" = "$before" ] || e2e_fail "SIG$signal at $place changed the door's files"
        if [ "$signal" != HUP ]; then
            e2e_wait_for_text "e2e-prompt\$"
            # The prompt below the screen scrolled it up by one row.
            screens_check "$E2E_DIR/before.screen" -- --rows 2:1:24
        fi
        e2e_tmux kill-session -t e2e
    done
}
