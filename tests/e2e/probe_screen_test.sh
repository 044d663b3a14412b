# Every glyph and every colour of the model reaches the terminal as painted,
# control-code bytes included, and the cursor where the model has it.
. "$(dirname "$0")/probe_lib.sh"
e2e_begin screen

probe_start
probe_check_screen
[ "$(e2e_pane alternate_on)" = 1 ] || e2e_fail "the program does not run on the alternate screen"

probe_key h
probe_check_screen
probe_key s
probe_check_screen

# A bell or an escape among the model's bytes never reached the terminal as such.
[ "$(e2e_pane window_bell_flag)" = 0 ] || e2e_fail "a model byte rang the bell"
[ "$(e2e_pane pane_title)" != "e2e title" ] || e2e_fail "model bytes changed the title"
