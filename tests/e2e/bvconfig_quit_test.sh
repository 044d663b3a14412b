# The real program in a terminal: it starts in a door folder, waits in its main
# menu without using the CPU, and Q ends it with its exit message left in view
# and the terminal restored.
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin bvconfig_quit

e2e_start_in_scratch "$E2E_SOURCE_DIR/demo" -- "$E2E_BVCONFIG"
e2e_wait_for_text "[Q]uit"
e2e_check_idle "$E2E_PID"
e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
e2e_wait_for_text "e2e-prompt\$"
e2e_screen_has "■ Exiting BVCONFIG v1.O" || e2e_fail "the exit message is not in view"
