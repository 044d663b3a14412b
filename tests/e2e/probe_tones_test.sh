# Without a PC speaker, a burst of tones rings the terminal bell once; the next
# alarm rings it again.
. "$(dirname "$0")/probe_lib.sh"
e2e_begin tones

if grep -qi speaker /proc/bus/input/devices 2>/dev/null; then
    e2e_note "this machine has a PC speaker, which plays the tones instead of the bell; skipped"
    exit 77
fi

bells() { tr -cd '\a' <"$E2E_DIR/output" | wc -c; }
bells_are() { [ "$(bells)" = "$1" ]; }

probe_start
e2e_tmux pipe-pane -O -t e2e "cat >>'$E2E_DIR/output'"
e2e_wait_until test -e "$E2E_DIR/output"
probe_key b   # four short tones, queued
probe_key t   # one in the foreground, straight after them: the same burst
e2e_wait_until bells_are 1
probe_key r
bells_are 1 || e2e_fail "one burst of tones rang $(bells) bells"

sleep 0.6     # more than the half second that separates two alarms
probe_key t
e2e_wait_until bells_are 2
probe_key r
bells_are 2 || e2e_fail "two alarms rang $(bells) bells"
e2e_keys q
e2e_expect_end "exit 0"

# Tones still queued when a signal comes are cut short; the program ends at once.
e2e_tmux kill-session -t e2e
probe_start
probe_key b
e2e_keys C-c
e2e_expect_end "signal 2"
e2e_check_terminal_restored
