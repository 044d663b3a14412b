# The automessage editor of the real program: the full listing cell for cell as the
# unit tests draw it, then an added post, prompt after prompt on row 3, ending as the
# last line of the file and the last post of the listing.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_automsg

# The nine posts of the unit test's full listing, moved to this year.
shift_years=$(screens_year_shift)
last_year=$((2025 + shift_years))
this_year=$((2026 + shift_years))
mkdir "$E2E_DIR/door"
printf '%s\r\n' \
    "Arnold Vexley~01-05-$last_year~First one in after the holidays." \
    "~03-07-$last_year~Nobody signs anything around here." \
    "Dee~02-31-$this_year~The calendar is only a suggestion." \
    "Marguerite-Ottoline Fitzwilliam-Hargreaves III~09-30-$this_year~Long names are cut at forty." \
    "Sam~10-10-$this_year~$(screens_repeat = 76)" \
    "Quinn~11-11-$this_year~Zero days, zero years: 2000." \
    "Rae~12-01-$this_year~I was here!" \
    "Tobias~12-21-$this_year~No Brain... No Pain." \
    "Yann~12-22-$this_year~Last word." >"$E2E_DIR/door/BRIVELLE.DAT"
screens_golden_years "$SCREENS_GOLDEN/automsg_listing.screen" "$E2E_DIR/listing.screen"

screens_start "$E2E_DIR/door"
e2e_keys a
screens_check "$E2E_DIR/listing.screen" date gauge rules title

# A prompt on row 3: the prompt in its ColourText colours, the blue box, the cursor in it.
check_prompt() {
    local prompt="$1: " box=$2 counter=${3:-} counter_colours=${4:-}
    screens_check_row 3 "$prompt$(screens_repeat " " "$box")$counter" \
        "$(screens_colour_text "$prompt" f b 7 8)$(screens_repeat 7 "$box")$counter_colours" \
        "$(screens_repeat 0 ${#prompt})$(screens_repeat 1 "$box")"
    local cursor
    cursor=$(e2e_pane_format '#{cursor_x},#{cursor_y},#{cursor_flag}')
    [ "$cursor" = "${#prompt},2,1" ] || e2e_fail "the cursor stands at $cursor (x,y,shown), not in the box of: $prompt"
}

month=$(date +%-m) day=$(date +%-d)
case $month in 4 | 6 | 9 | 11) days=30 ;; 2) days=29 ;; *) days=31 ;; esac
e2e_keys a
check_prompt "Name [UNKNOWN]" 40
e2e_text "E2E Tester"
screens_check_row 3 "Name [UNKNOWN]: E2E Tester" "$(screens_colour_text "Name [UNKNOWN]: " f b 7 8)$(screens_repeat f 10)" \
    "$(screens_repeat 0 16)$(screens_repeat 1 40)"
e2e_keys Enter
# Each answer is followed by a pause that swallows keys: type only once the next prompt shows.
e2e_wait_for_text "Enter Month"
check_prompt "Enter Month 1-12 [$month]" 2
e2e_keys Enter
e2e_wait_for_text "Enter Day"
check_prompt "Enter Day 1-$days [$day]" 2
e2e_keys Enter
e2e_wait_for_text "Enter Year"
check_prompt "Enter Year $((this_year - 1))-$((this_year + 2)) [$this_year]" 4
e2e_keys Enter
e2e_wait_for_text "AutoMessage:"
# 76 characters do not fit: a 61-cell box and a counter of the characters left.
check_prompt "AutoMessage" 61 " [∙76]" "998bb9"
e2e_text "Hello from a real terminal"
e2e_wait_for_text "[∙50]"
e2e_keys Enter

# Post 1 made room for the new one, which is listed last.
e2e_wait_for_text "[M]ass Kill"
today_long=$(screens_long_date)
posted="9┬Posted By: E2E Tester on $today_long"
screens_check_row 21 "$posted" "d4fffffffff77$(screens_repeat e 10)ffff$(screens_repeat a ${#today_long})" ""
screens_check_row 22 " └Hello from a real terminal" "44$(screens_repeat b 26)" ""
screens_row 5 | grep -q "^1┬Posted By: UNKNOWN on March 7, " || e2e_fail "post 2 is not listed first: $(screens_row 5)"
lines=$(tr -d '\r' <"$E2E_DIR/work/BRIVELLE.DAT")
[ "$(wc -l <<<"$lines")" = 9 ] || e2e_fail "BRIVELLE.DAT holds $(wc -l <<<"$lines") lines"
[ "$(tail -n 1 <<<"$lines")" = "E2E Tester~$(date +%m-%d-%Y)~Hello from a real terminal" ] ||
    e2e_fail "the new post was saved as: $(tail -n 1 <<<"$lines")"
grep -q "Arnold Vexley" <<<"$lines" && e2e_fail "the oldest post was kept"

e2e_keys r
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
