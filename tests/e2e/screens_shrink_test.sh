# A console started on a taller terminal keeps the least size of 80x25: shrunk to
# 80x25 it shows the screen in 25 rows (the frame's top and bottom rows, and the
# rows of the work area that fit between), never the notice. Keys typed while the
# terminal is too small are not acted on, and the screen that was open comes back.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_shrink

resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }
no_notice() { ! e2e_screen_has "bvconfig needs a terminal"; }

golden_row() { sed -n "$1p" "$SCREENS_GOLDEN/shell_main_menu.screen" | sed 's/ *$//'; }
# Looked at afresh at every try of a wait: the terminal takes a resize in later.
row_is_golden() { test "$(screens_row "$1")" = "$(golden_row "$2")"; }

mkdir "$E2E_DIR/door"
screens_start "$E2E_DIR/door" -x 120 -y 40
[ "$(screens_row 40)" = "$(golden_row 25)" ] ||
    e2e_fail "the title line is not on row 40 of the tall terminal"

# The main menu's banner stands lower in a tall screen; the rows shown end with it.
resize 80 25
e2e_wait_until row_is_golden 25 25
no_notice || e2e_fail "80x25 shows the notice"
screens_row 3 | grep -qF "[A]utoMessage Editor  [C]onfig Menu  [V]iew BV Files  [Q]uit BVC" ||
    e2e_fail "the menu bar is not on row 3"
screens_row 21 | grep -qF " v1.O " || e2e_fail "the banner's version rule is not above the bottom rule"
[ "$(screens_row 23)" = "$(golden_row 23)" ] || e2e_fail "no rule on row 23"

# The configuration summary fits the 18 rows of the work area: the screen is the
# one an 80x25 terminal shows.
e2e_keys c
screens_check "$SCREENS_GOLDEN/config_summary.screen" date gauge rules title

# Keys under the notice act on nothing; the summary comes back as it was.
resize 60 20
e2e_wait_for_text "bvconfig needs a terminal of at least 80x25 (now 60x20)"
e2e_keys r
e2e_keys q
resize 61 20  # the keys are read before the next size is taken in
e2e_wait_for_text "(now 61x20)"
resize 80 25
screens_check "$SCREENS_GOLDEN/config_summary.screen" date gauge rules title

# Grown again, the whole tall screen is back.
resize 120 40
e2e_wait_until row_is_golden 40 25
e2e_keys Escape
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
