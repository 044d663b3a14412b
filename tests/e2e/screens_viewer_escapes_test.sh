# A file made of terminal escape sequences, viewed through V, O, its name, Enter,
# Enter: every byte shows as a glyph (an escape as a blank), and the terminal keeps
# its state: the title is not changed, no bell rings, the screen stays the
# program's, the colours are those the program drew; after the exit the terminal
# is off the alternate screen and back in its normal modes.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_viewer_escapes

mkdir "$E2E_DIR/door"
# Each line is the escape sequence and what the viewer shows of it.
lines=(
    $'\e]0;HACKED TITLE\a'                          " ]0;HACKED TITLE•"
    $'\e]2;ALSO HACKED\e\\'                         " ]2;ALSO HACKED \\"
    $'\e[31;1;5mred bold blink\e[0m plain'          " [31;1;5mred bold blink [0m plain"
    $'\e[10;10Hmoved\e[1;1H'                        " [10;10Hmoved [1;1H"
    $'\e[?1049lleft the alternate screen\e[?1049h'  " [?1049lleft the alternate screen [?1049h"
    $'\a\a\a three bells'                           "••• three bells"
    $'\e[2J\e[3Jcleared'                            " [2J [3Jcleared"
    $'\ecfull reset'                                " cfull reset"
    $'\e[?25lcursor hidden \e[?1h\e=keypad'         " [?25lcursor hidden  [?1h =keypad"
    $'\e(0lqqk line set\e(B'                        " (0lqqk line set (B"
    $'\x0eshift out\x0f'                            "♫shift out☼"
    $'\x9b2J C1 CSI \x9d0;C1 OSC\a'                 "¢2J C1 CSI ¥0;C1 OSC•"
    $'\e[6n report the cursor'                      " [6n report the cursor"
    $'\eP+q544e\e\\ DCS request'                    " P+q544e \\ DCS request"
    $'back\bspace del\x7f end'                      "back◘space del⌂ end"
)
for ((i = 0; i < ${#lines[@]}; i += 2)); do printf '%s\r\n' "${lines[i]}"; done >"$E2E_DIR/door/ESCAPES.TXT"
file_bytes=$(wc -c <"$E2E_DIR/door/ESCAPES.TXT")

screens_start "$E2E_DIR/door"
title=$(e2e_pane pane_title)
e2e_tmux pipe-pane -O -t e2e "cat >>'$E2E_DIR/output'"
e2e_wait_until test -e "$E2E_DIR/output"
e2e_keys v
e2e_wait_for_text "[O]ther Misc Text/Ascii Files"
e2e_keys o
e2e_wait_for_text "ASCII FileName.Ext:"
e2e_text ESCAPES.TXT
e2e_keys Enter
e2e_wait_for_text "Keyword Search:"
e2e_keys Enter
e2e_wait_for_text "[BrivView 1.O]"

# The closing screen: the status, the lines as glyphs (light cyan where a line
# begins with a control byte), "[End of File]" below them, the key menu gone.
expected="$E2E_DIR/closing.screen"
cp "$SCREENS_GOLDEN/viewer_page.screen" "$expected"
count=$((${#lines[@]} / 2))
status="T:∙∙∙∙$count R:∙∙∙∙$count B:∙∙∙∙∙∙ M:∙∙∙∙∙∙ BL:∙∙∙∙∙k BR:∙∙∙∙∙k [$((100 * (file_bytes + 1) / file_bytes))%] "
brivview="[BrivView 1.O] "
status_colours=$(screens_colour_text "$status" b f 9 8)
status_colours=${status_colours:0:60}f${status_colours:61}  # the "%" is written with the number
screens_golden_row "$expected" 3 "$status$brivview" "$status_colours$(screens_colour_text "$brivview" d d 5 5)" ""
row=5
for ((i = 1; i < ${#lines[@]}; i += 2)); do
    shown=${lines[i]}
    colour=b
    [ $row = $((4 + count)) ] && colour=f  # the last line begins with a letter
    screens_golden_row "$expected" $row "$shown" "$(screens_repeat $colour "$(screens_length "$shown")")" ""
    row=$((row + 1))
done
screens_golden_row "$expected" $row "[End of File]" "$(screens_colour_text "[End of File]" d d 5 5)" ""
for ((row = row + 1; row <= 22; row++)); do screens_golden_row "$expected" $row "" "" ""; done
screens_golden_row "$expected" 24 "" "" ""
screens_check "$expected" date gauge rules title

bells() { tr -cd '\a' <"$E2E_DIR/output" | wc -c; }
[ "$(bells)" = 0 ] || e2e_fail "the viewing rang $(bells) bells"
[ "$(e2e_pane pane_title)" = "$title" ] || e2e_fail "the title became: $(e2e_pane pane_title)"
[ "$(e2e_pane alternate_on)" = 1 ] || e2e_fail "the program's screen was left for the normal one"

e2e_keys r  # ends the closing wait, then leaves the viewer menu
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
[ "$(e2e_pane pane_title)" = "$title" ] || e2e_fail "the title became: $(e2e_pane pane_title)"
[ "$(bells)" = 0 ] || e2e_fail "$(bells) bells rang"
