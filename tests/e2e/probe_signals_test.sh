# SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT (Ctrl-\) end the program with the
# terminal restored, and it dies of the signal so that its parent sees why; SIGQUIT
# without a core dump (the pane runner allows one, so a dump would show).
. "$(dirname "$0")/probe_lib.sh"
e2e_begin signals

expect_death() {
    local signal=$1
    e2e_expect_end "signal $signal"
    e2e_check_terminal_restored
}

# The last screen stays in view (the model, dumped just before, did not change since).
expect_final_screen() {
    e2e_wait_for_text "e2e-prompt\$"
    e2e_check_screen "$E2E_DIR/model.screen" --rows 2:1:24
}

probe_start
probe_check_screen
e2e_keys C-c
expect_death 2
expect_final_screen

e2e_tmux kill-session -t e2e
probe_start
probe_check_screen
kill -TERM "$E2E_PID"
expect_death 15
expect_final_screen

e2e_tmux kill-session -t e2e
probe_start
probe_check_screen
e2e_keys 'C-\'
expect_death 3
expect_final_screen

e2e_tmux kill-session -t e2e
probe_start
kill -QUIT "$E2E_PID"
expect_death 3

# A hang-up leaves nobody to show the screen to, but the modes are still put back.
e2e_tmux kill-session -t e2e
probe_start
kill -HUP "$E2E_PID"
expect_death 1

# While the program is busy printing, not waiting for a key.
e2e_tmux kill-session -t e2e
probe_start
e2e_keys l
e2e_wait_for_text "busy line"
e2e_keys C-c
expect_death 2
