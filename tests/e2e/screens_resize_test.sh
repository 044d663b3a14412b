# A terminal made smaller than 80x25 at a menu shows only the notice of the size the
# program needs; made large enough again it shows the whole screen as it was, and
# the program goes on. Inside a prompt the answer typed so far survives.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_resize

resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }
notice_alone() {
    e2e_wait_for_text "bvconfig needs a terminal of at least 80x25 (now $1x$2)"
    [ "$(e2e_tmux capture-pane -p -t e2e | grep -c .)" = 1 ] || e2e_fail "the notice is not alone on the screen"
}

mkdir "$E2E_DIR/door"
main_menu="$SCREENS_GOLDEN/shell_main_menu.screen"
screens_start "$E2E_DIR/door"
screens_check "$main_menu" date gauge rules
resize 60 20
notice_alone 60 20
resize 80 25
screens_check "$main_menu" date gauge rules

e2e_keys c
screens_check "$SCREENS_GOLDEN/config_summary.screen" date gauge rules title
resize 79 25
notice_alone 79 25
resize 80 24
notice_alone 80 24
resize 80 25
screens_check "$SCREENS_GOLDEN/config_summary.screen" date gauge rules title

e2e_keys m
e2e_wait_for_text "Maximum time in seconds (120-60000) [300]:"
e2e_text 6
e2e_wait_for_text "[300]: 6"
resize 70 25
notice_alone 70 25
resize 80 25
prompt="Maximum time in seconds (120-60000) [300]: "
screens_check "$SCREENS_GOLDEN/config_time_limit.screen" date gauge rules title cells:3:1-80
screens_check_row 3 "${prompt}6" "$(screens_colour_text "$prompt" f b 7 8)f" \
    "$(screens_repeat 0 ${#prompt})11111"
cursor_after_answer() { [ "$(e2e_pane_format '#{cursor_x},#{cursor_y},#{cursor_flag}')" = "$((${#prompt} + 1)),2,1" ]; }
e2e_wait_until cursor_after_answer
e2e_text 00
e2e_keys Enter
e2e_wait_for_text "[M]aximum Time Limit: 600 seconds. (10.00 Minutes)(0.17 Hour)"
e2e_check_idle "$E2E_PID"
e2e_keys Escape
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
