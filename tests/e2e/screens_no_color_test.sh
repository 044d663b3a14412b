# NO_COLOR set to anything but empty: the console draws as on a terminal without
# colours (bright colours in bold, a background as reverse video) and sends no
# colour at all, on a terminal that has 256. Set but empty, it asks nothing.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_no_color

mkdir "$E2E_DIR/door"
main_menu="$SCREENS_GOLDEN/shell_main_menu.screen"
summary="$SCREENS_GOLDEN/config_summary.screen"

# The SGR parameters of the capture that set a colour: 30-38, 40-48, 90-97, 100-107.
colour_parameters() {
    e2e_capture "$E2E_DIR/colours.txt"
    grep -o $'\e\\[[0-9;]*m' "$E2E_DIR/colours.txt" | tr -d '\033[m' | tr ';' '\n' |
        grep -xE '3[0-8]|4[0-8]|9[0-7]|10[0-7]' | sort -u | tr '\n' ' '
}

# The rules' speckle is random and, without colours, told by bold alone: their
# middles are left out.
rule_middles() {
    local rule row
    rule=$(printf '─%.0s' {1..80})
    for row in $(seq 1 25); do
        [ "$(sed -n "${row}p" "$1")" = "$rule" ] && printf 'cells:%s:4-77 ' "$row"
    done
}
read -ra menu_rules <<<"$(rule_middles "$main_menu")"
read -ra summary_rules <<<"$(rule_middles "$summary")"

for value in 1 0 yes; do
    screens_start "$E2E_DIR/door" "NO_COLOR=$value"
    screens_check "$main_menu" date gauge "${menu_rules[@]}" -- --colours 0
    [ -z "$(colour_parameters)" ] || e2e_fail "NO_COLOR=$value: colours sent: $(colour_parameters)"
    e2e_keys c
    screens_check "$summary" date gauge "${summary_rules[@]}" title -- --colours 0
    [ -z "$(colour_parameters)" ] || e2e_fail "NO_COLOR=$value: colours sent: $(colour_parameters)"
    e2e_keys Escape
    e2e_wait_for_text "[Q]uit BVC"
    e2e_keys q
    e2e_expect_end "exit 0"
    e2e_check_terminal_restored
    # The final screen printed after the end has no colours either.
    [ -z "$(colour_parameters)" ] || e2e_fail "NO_COLOR=$value: the final screen has colours: $(colour_parameters)"
    e2e_tmux kill-session -t e2e
done

screens_start "$E2E_DIR/door" "NO_COLOR="
screens_check "$main_menu" date gauge rules
[ -n "$(colour_parameters)" ] || e2e_fail "NO_COLOR empty: no colours sent"
e2e_keys q
e2e_expect_end "exit 0"
