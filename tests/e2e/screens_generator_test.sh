# The made-up post generator of the real program against the unit tests' golden
# screen (the drawn names, tagline and today's date checked on their own: they are
# random), the saved post as shown; then the mass kill prompt with its alarm, a
# refusal that keeps the file byte for byte, and a kill that removes it.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_generator

this_year=$((2026 + $(screens_year_shift)))
mkdir "$E2E_DIR/door"
for n in 1 2 3 4 5 6 7 8 9; do
    printf 'Poster %s~12-01-%s~Text of post %s\r\n' "$n" "$this_year" "$n"
done >"$E2E_DIR/door/BRIVELLE.DAT"
screens_golden_years "$SCREENS_GOLDEN/automsg_generator.screen" "$E2E_DIR/generator.screen"
lists="$E2E_SOURCE_DIR/src/shell/built_in_data_lists.cpp"

screens_start "$E2E_DIR/door"
e2e_tmux pipe-pane -O -t e2e "cat >>'$E2E_DIR/output'"
e2e_wait_until test -e "$E2E_DIR/output"
e2e_keys a
e2e_wait_for_text "[M]ass Kill"

# An entry of the built-in lists: between commas or quotes in their source lines.
in_lists() {
    local entry
    entry=$(printf '%s' "$1" | sed 's/[\\"]/\\&/g')
    grep -qF -e "\"$entry," -e ",$entry," -e ",$entry\"" -e "\"$entry\"" "$lists"
}

# The post on rows 5 and 6: a first name and a surname of the lists, today, a tagline.
today_long=$(screens_long_date)
shown_post() {
    local head tagline first last
    head=$(screens_row 5)
    tagline=$(screens_row 6 | sed 's/ *$//')
    [[ $head =~ ^"Posted By: "([A-Za-z]+)" "([A-Za-z]+)" on $today_long"" "*$ ]] ||
        e2e_fail "row 5 is not a made-up post of today: $head"
    first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
    in_lists "$first" || e2e_fail "the first name $first is not in the built-in list"
    in_lists "$last" || e2e_fail "the surname $last is not in the built-in list"
    in_lists "$tagline" || e2e_fail "the tagline is not in the built-in list: $tagline"
    local name="$first $last"
    screens_check_row 5 "Posted By: $name on $today_long" \
        "fffffffff77$(screens_repeat e ${#name})ffff$(screens_repeat a ${#today_long})" ""
    screens_check_row 6 "$tagline" "$(screens_repeat b ${#tagline})" ""
    post="$name~$(date +%m-%d-%Y)~$tagline"
}

e2e_keys f
screens_check "$E2E_DIR/generator.screen" date gauge rules title cells:5:12-80 cells:6:1-80
shown_post
e2e_keys s
e2e_wait_for_text "[M]ass Kill"
saved=$(tail -n 1 "$E2E_DIR/work/BRIVELLE.DAT" | tr -d '\r')
[ "$saved" = "$post" ] || e2e_fail "the post shown was $post, the file's last line is $saved"
screens_row 21 | grep -qF "9┬Posted By: ${post%%~*} on $today_long" || e2e_fail "the saved post is not listed last: $(screens_row 21)"
screens_row 5 | grep -qF "1┬Posted By: Poster 2 on " || e2e_fail "post 1 was not dropped: $(screens_row 5)"

# Mass kill: the alarm (one bell where no PC speaker plays it), the prompt while it sounds.
bells() { tr -cd '\a' <"$E2E_DIR/output" | wc -c; }
bells_are() { [ "$(bells)" = "$1" ]; }
speaker=no
grep -qi speaker /proc/bus/input/devices 2>/dev/null && speaker=yes
before=$(screens_door_bytes)
e2e_keys m
prompt="Mass Kill ALL Autoposts? [N]: "
screens_check_row 3 "$prompt " "$(screens_colour_text "$prompt" f b 7 8)7" "$(screens_repeat 0 ${#prompt})1"
[ $speaker = yes ] || e2e_wait_until bells_are 1
e2e_keys n
e2e_wait_for_text "[M]ass Kill"
screens_row 21 | grep -qF "9┬Posted By: ${post%%~*} on " || e2e_fail "the posts are not listed again: $(screens_row 21)"
[ "$(screens_door_bytes)" = "$before" ] || e2e_fail "answer N changed the door's files"
[ $speaker = yes ] || bells_are 1 || e2e_fail "one alarm rang $(bells) bells"

e2e_keys m
e2e_wait_for_text "Mass Kill ALL Autoposts?"
e2e_keys y
e2e_wait_for_text "No Posts."
[ "$(screens_row 5)" = "No Posts." ] || e2e_fail "row 5 shows: $(screens_row 5)"
[ -e "$E2E_DIR/work/BRIVELLE.DAT" ] && e2e_fail "BRIVELLE.DAT is still there"
e2e_keys r
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
