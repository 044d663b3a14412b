# A terminal smaller than 80x25 shows a notice of the size it needs;
# made large enough again, it shows the whole model. A wider and taller terminal
# shows the model's 80 columns in its top left corner, blank around it.
. "$(dirname "$0")/probe_lib.sh"
e2e_begin resize

resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }

probe_start
resize 60 20
e2e_wait_for_text "bvconfig needs a terminal of at least 80x25 (now 60x20)"
[ "$(e2e_tmux capture-pane -p -t e2e | grep -c .)" = 1 ] || e2e_fail "the notice is not alone on the screen"
resize 80 24
e2e_wait_for_text "(now 80x24)"
resize 79 25
e2e_wait_for_text "(now 79x25)"
resize 80 25
e2e_wait_for_text "bottom row, outside the scrolling band"
probe_check_screen

resize 100 30
window_is() { test "$(e2e_pane window_width)x$(e2e_pane window_height)" = "$1"; }  # looked at at every try
e2e_wait_until window_is 100x30
probe_key Up
probe_check_screen

# Keys typed while the notice shows are not acted on: the program reads the next
# key typed once the terminal is large enough again.
resize 70 25
e2e_wait_for_text "(now 70x25)"
e2e_keys Down
e2e_text x
# Read before the next size is taken in: tmux sends keys at once, a new size later.
resize 71 25
e2e_wait_for_text "(now 71x25)"
resize 80 25
e2e_wait_for_text "bottom row, outside the scrolling band"
probe_key Up
[ "$(probe_last_key)" = "0 72" ] || e2e_fail "the key after the notice gave $(probe_last_key)"
[ "$(wc -l <"$E2E_DIR/keys")" = "$PROBE_KEYS" ] || e2e_fail "keys typed under the notice were read: $(cat "$E2E_DIR/keys")"
probe_check_screen

# Down to 30x10 the notice fits the terminal whole, in the middle of it.
resize 30 10
e2e_wait_for_text "at least 80x25 (now 30x10)"
[ "$(e2e_tmux capture-pane -p -t e2e | sed -n 5,6p)" = " bvconfig needs a terminal of
  at least 80x25 (now 30x10)" ] || e2e_fail "the notice at 30x10 is not whole in the middle"
resize 80 25
e2e_wait_for_text "bottom row, outside the scrolling band"
probe_check_screen

# Resizing leaves no loop running behind the wait.
e2e_check_idle "$E2E_PID"
