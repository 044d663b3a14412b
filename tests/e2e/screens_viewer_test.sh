# The viewer of the real program: its menu with the directory listing, a page of
# the backlog with a keyword, and the closing ("[End of File]", "[BrivView 1.O] "),
# cell for cell as the unit tests draw them; the key that ends the closing wait
# is the viewer menu's next choice.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_viewer

# The unit tests' door folder, with the backlog of their viewer page.
door="$E2E_DIR/door"
mkdir -p "$door/ARCHIVE"
for name in BRIVELLE.CFG BRIVELLE.DAT BRIVELLE.MSG README; do printf 'x\r\n' >"$door/$name"; done
printf 'not listed' >"$door/.hidden"
{
    printf 'Brivelle automessage backlog\r\n'
    printf '\315%.0s' {1..20}
    printf '\r\n12-20-2026 Joe Caller: Error free today, no error at all\r\n\r\n'
    printf '  \332\304\304\304\304\277 boxed\r\n\tindented by a tab\r\nbell \a and escape \033[2J here\r\n'
    for n in $(seq 30); do printf 'Line %s\r\n' "$n"; done
} >"$door/BRIVELLE.LOG"
log_bytes=$(wc -c <"$door/BRIVELLE.LOG")

screens_start "$door"
e2e_keys v
# The path, the order of the entries and the free space are this machine's.
screens_check "$SCREENS_GOLDEN/viewer_menu.screen" date gauge rules title text:5:1-80 text:6:1-80 text:7:1-80 text:8:1-80
[ "$(screens_row 5 | sed 's/ *$//')" = "$(cd "$E2E_DIR/work" && pwd -P)" ] ||
    e2e_fail "the listing's first line is not the door folder: $(screens_row 5)"
cells() { for row in 6 7; do "$@" "$row" | sed -E 's/(.{18})/\1\n/g'; done | sed 's/ *$//; /^$/d' | sort; }
golden_row() { sed -n "${1}p" "$SCREENS_GOLDEN/viewer_menu.screen"; }
[ "$(cells screens_row)" = "$(cells golden_row)" ] || e2e_fail "the listing's entries differ: $(cells screens_row)"
screens_row 8 | grep -qE '^ [0-9]+ Bytes free *$' || e2e_fail "no free space line: $(screens_row 8)"

e2e_keys a
e2e_wait_for_text "Keyword Search:"
e2e_text error
e2e_keys Enter
screens_check "$SCREENS_GOLDEN/viewer_page.screen" date gauge rules title

# E at the page end: the key ends the wait, the next line is shown, then the run to the end.
e2e_keys e
e2e_wait_for_text "[BrivView 1.O]"
status="T:∙∙∙∙37 R:∙∙∙∙36 B:∙∙∙∙∙1 M:∙∙∙∙∙2 BL:∙∙∙∙∙k BR:∙∙∙∙∙k [$((100 * (log_bytes + 1) / log_bytes))%] "
brivview="[BrivView 1.O] "
status_colours=$(screens_colour_text "$status" b f 9 8)
status_colours=${status_colours:0:60}f${status_colours:61}  # the "%" is written with the number
closing="$E2E_DIR/closing.screen"
cp "$SCREENS_GOLDEN/viewer_page.screen" "$closing"
screens_golden_row "$closing" 3 "$status$brivview" "$status_colours$(screens_colour_text "$brivview" d d 5 5)" ""
for row in $(seq 5 21); do
    screens_golden_row "$closing" "$row" "Line $((row + 9))" "$(screens_repeat f 7)" ""
done
screens_golden_row "$closing" 22 "[End of File]" "$(screens_colour_text "[End of File]" d d 5 5)" ""
screens_golden_row "$closing" 24 "" "" ""  # the key menu is gone
screens_check "$closing" date gauge rules title

# R ends the closing wait and is then the viewer menu's choice: back to the main menu.
e2e_keys r
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
