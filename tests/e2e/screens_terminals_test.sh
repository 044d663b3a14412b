# The real program on terminals of fewer means: 8 colours (bright as bold; xterm's
# entry erases row ends with the background colour) and a locale without UTF-8
# (ASCII stand-ins for the glyphs), each still showing the screens cell for cell
# and still usable to the end. A terminal that cannot place the cursor is refused.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_terminals

mkdir "$E2E_DIR/door"
main_menu="$SCREENS_GOLDEN/shell_main_menu.screen"
summary="$SCREENS_GOLDEN/config_summary.screen"

terminals=(
    "TERM=screen --colours 8"
    "TERM=xterm --colours 8 --erased-any-background"
    "LC_ALL=C --ascii"
)
for terminal in "${terminals[@]}"; do
    read -r environment options <<<"$terminal"
    read -ra options <<<"$options"
    screens_start "$E2E_DIR/door" "$environment"
    screens_check "$main_menu" date gauge rules -- "${options[@]}"
    e2e_keys c
    screens_check "$summary" date gauge rules title -- "${options[@]}"
    e2e_keys Escape
    e2e_wait_for_text "[Q]uit BVC"
    e2e_keys q
    e2e_expect_end "exit 0"
    e2e_check_terminal_restored
    e2e_tmux kill-session -t e2e
done

# TERM=dumb has no cursor addressing: no screen could be shown, so the program says
# so and ends rather than run on unseen.
e2e_start_in_scratch "$E2E_DIR/door" TERM=dumb -- "$E2E_BVCONFIG"
e2e_expect_end "exit 1"
e2e_check_terminal_restored
e2e_wait_for_text "e2e-prompt\$"
[ "$(screens_row 1)" = 'bvconfig: cannot use the terminal type "dumb"' ] ||
    e2e_fail "TERM=dumb shows: $(e2e_tmux capture-pane -p -t e2e)"
