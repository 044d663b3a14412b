# The viewer on a terminal made shorter than at start pages by the rows the
# terminal shows: every line of a page is seen, none scrolls past unseen.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_shrink_viewer

mkdir "$E2E_DIR/door"
seq -f "line %g of the long file" 1 200 >"$E2E_DIR/door/LONG.TXT"
screens_start "$E2E_DIR/door" -x 120 -y 40
e2e_tmux resize-window -t e2e -x 80 -y 25
height_is() { test "$(e2e_pane window_height)" = "$1"; }  # looked at at every try
e2e_wait_until height_is 25
e2e_keys v
e2e_wait_for_text "ther Misc"
e2e_keys o
e2e_wait_for_text "ASCII FileName.Ext"
e2e_text "LONG.TXT"
e2e_keys Enter
e2e_wait_for_text "Keyword Search"
e2e_keys Enter
e2e_wait_for_text "line 17 of the long file"
e2e_screen_has "line 1 of the long file" || e2e_fail "the first lines of the page were never seen"
e2e_screen_has "line 18 of the long file" && e2e_fail "the first page ran past the rows shown"
e2e_keys x
e2e_wait_for_text "line 33 of the long file"
e2e_screen_has "line 17 of the long file" || e2e_fail "the second page's first lines were never seen"
# E runs to the end; R ends the closing wait and returns to the main menu.
e2e_keys e
e2e_wait_for_text "[BrivView 1.O]"
e2e_keys r
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
