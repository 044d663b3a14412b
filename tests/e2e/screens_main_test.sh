# The main menu of the real program, cell for cell as the unit tests draw it; it comes
# back the same after each screen is left, the title line on the bottom row with it;
# Q leaves the last screen and the exit message in view. (Start-up itself never
# waits, so the terminal is first brought up to date at the main menu: of its
# screen only the title line on row 25 can be seen, and every check holds it.)
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_main

mkdir "$E2E_DIR/door"  # no configuration file: the golden screen has the defaults
main_menu="$SCREENS_GOLDEN/shell_main_menu.screen"
screens_start "$E2E_DIR/door"
screens_check "$main_menu" date gauge rules

# Keys the menu does not know change nothing; arrow and function keys leave no bytes behind.
e2e_keys z Up F1 5
screens_check "$main_menu" date gauge rules

for key in c a v; do
    case $key in
        c) shown="[R]eturn without Saving" ;;
        a) shown="[M]ass Kill" ;;
        v) shown="[O]ther Misc Text/Ascii Files" ;;
    esac
    e2e_keys "$key"
    e2e_wait_for_text "$shown"
    e2e_keys Escape
    e2e_wait_for_text "[Q]uit BVC"
    screens_check "$main_menu" date gauge rules
done

e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
e2e_wait_for_text "e2e-prompt\$"
# The prompt below the screen scrolled it up by one row.
screens_check "$main_menu" scrolled date gauge rules -- --rows 2:1:22
screens_check_row 23 "■ Exiting BVCONFIG v1.O" "s$(screens_repeat f 22)" ""
screens_check "$main_menu" -- --rows 25:24:1
