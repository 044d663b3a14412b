# The viewer's waits in the real terminal take no CPU: the not-found message for a
# FIFO (never opened, so nothing blocks), a Normal page end, an Auto page end and
# the closing wait of up to 59 seconds; and the real clock times them.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin viewer_waits

mkdir "$E2E_DIR/door"
for n in $(seq 60); do printf 'Line %s\r\n' "$n"; done >"$E2E_DIR/door/BRIVELLE.LOG"
screens_start "$E2E_DIR/door"
mkfifo "$E2E_DIR/work/PIPE"

e2e_keys v
e2e_wait_for_text "[O]ther Misc Text/Ascii Files"
e2e_keys o
e2e_wait_for_text "ASCII FileName.Ext:"
e2e_text PIPE
e2e_keys Enter
e2e_wait_for_text "[File NOT Found in Current Directory]"
shown=$SECONDS
e2e_check_idle "$E2E_PID"
e2e_wait_for_text "[R]eturn"
[ $((SECONDS - shown)) -ge 2 ] || e2e_fail "the not-found message went after $((SECONDS - shown)) seconds"

e2e_keys a
e2e_wait_for_text "Keyword Search:"
e2e_keys Enter
e2e_wait_for_text "Line 17"
e2e_check_idle "$E2E_PID"  # the page end waits for a key

# Auto: a second at each page end, idle while it lasts.
e2e_keys a
e2e_wait_for_pattern "^Line 18 *$"
e2e_check_idle "$E2E_PID"
e2e_wait_for_text "[BrivView 1.O]"
closing=$SECONDS
e2e_check_idle "$E2E_PID"
e2e_check_idle "$E2E_PID"
screens_row 3 | grep -qF "[BrivView 1.O]" || e2e_fail "the closing wait ended after $((SECONDS - closing)) seconds"

e2e_keys r
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
