# A busy program (a viewer running through a big file) still shows its progress,
# but painting is coalesced to a few frames a second, not one per line; a key
# typed meanwhile is read at once; waiting takes next to no CPU.
. "$(dirname "$0")/probe_lib.sh"
e2e_begin busy

probe_start
e2e_tmux pipe-pane -O -t e2e "cat >>'$E2E_DIR/output'"
e2e_check_idle "$E2E_PID"

e2e_wait_until test -e "$E2E_DIR/output"
before=$(stat -c %s "$E2E_DIR/output")
probe_key l   # prints lines until the next key
e2e_wait_for_pattern "busy line [0-9]{6}"
probe_key k
lines=$(cat "$E2E_DIR/busy")
e2e_wait_for_text "Last key: busy $lines"
# tmux hands the output to the pipe a moment after it shows it.
e2e_wait_until grep -qF "busy $lines" "$E2E_DIR/output"
painted=$(($(stat -c %s "$E2E_DIR/output") - before))
e2e_note "$lines lines printed, $painted bytes sent to the terminal"
[ "$painted" -lt "$lines" ] || e2e_fail "$painted bytes painted for $lines lines: painting is not coalesced"
probe_check_screen
e2e_check_idle "$E2E_PID"
