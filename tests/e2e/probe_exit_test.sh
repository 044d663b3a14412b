# However the program ends, the terminal is back in its normal modes, and the
# last screen stays in view on the normal screen with the prompt below it.
. "$(dirname "$0")/probe_lib.sh"
e2e_begin exit

# The pane started empty, so printing the final 25 rows and a line end pushed
# the first row up: rows 2-25 of the model are rows 1-24 of the pane.
check_final_screen() {
    local rows_above=$1
    e2e_check_terminal_restored
    e2e_wait_for_text "e2e-prompt\$"
    e2e_check_screen "$E2E_DIR/final.screen" --rows "$((2 + rows_above)):1:$((24 - rows_above))"
    e2e_tmux capture-pane -p -t e2e | sed -n 25p | grep -q '^e2e-prompt\$' ||
        e2e_fail "the prompt is not on the row below the final screen"
}

# Q: the program's own end, exit status 0.
probe_start
probe_key Down
e2e_keys q
e2e_expect_end "exit 0"
check_final_screen 0
e2e_screen_has "■ Exiting e2e probe" || e2e_fail "the exit message is not in view"

# An error report: exit status 1, the report on the row below the final screen.
e2e_tmux kill-session -t e2e
probe_start
e2e_keys e
e2e_expect_end "exit 1"
check_final_screen 1
e2e_tmux capture-pane -p -t e2e | sed -n 24p | grep -qx 'e2e_probe: ended with a report' ||
    e2e_fail "the report is not below the final screen"

# An unexpected failure is reported the same way, the terminal restored first.
e2e_tmux kill-session -t e2e
probe_start
e2e_keys x
e2e_expect_end "exit 1"
e2e_check_terminal_restored
e2e_wait_for_text "bvconfig: an unexpected failure"
