# The configuration screen of the real program and each editor's help screen, cell
# for cell as the unit tests draw them. The texts the help screens show are typed in
# through the editors first, as an operator would; the colour editor's new colours
# redraw the whole frame; S writes the file, and the next run shows what was saved.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_config

summary_shown() { e2e_wait_for_text "[R]eturn without Saving"; }

mkdir "$E2E_DIR/door"  # no configuration file: the defaults of the golden summary
screens_start "$E2E_DIR/door"
e2e_keys c
screens_check "$SCREENS_GOLDEN/config_summary.screen" date gauge rules title

# The texts of the unit tests' help screens, set through their editors.
e2e_keys e
e2e_wait_for_text "Sysop Chat Entrance Message:"
e2e_text "The SysOp is here."
e2e_keys Enter
summary_shown
e2e_keys t
e2e_wait_for_text "Topic Sentence:"
e2e_text "What's another word for Thesaurus?"
e2e_keys Enter
summary_shown
e2e_keys k
e2e_wait_for_text "Edit Macro Key (1-9) (0=Exit)"
e2e_keys 2  # one key ends the field
e2e_wait_for_text "Enter New String for F2:"
e2e_text "Let's change the subject to..."
e2e_keys Enter
e2e_wait_for_text "F2 = Let's change the subject to..."
e2e_keys Enter
summary_shown
e2e_keys u
e2e_wait_for_text "Auto Command Line:"
e2e_text "/LOCAL"
e2e_keys Enter
summary_shown

# Each help screen at its first prompt, then an answer that keeps the setting.
editors=(
    "a config_access_level Enter"
    "d config_delay Enter"
    "e config_entrance_message same"
    "f config_title_font Enter"
    "k config_macros Enter"
    "m config_time_limit Enter"
    "t config_topic SAME"
    "u config_command_line Same"
)
for editor in "${editors[@]}"; do
    read -r key golden answer <<<"$editor"
    e2e_keys "$key"
    screens_check "$SCREENS_GOLDEN/$golden.screen" date gauge rules title
    case $answer in
        Enter) e2e_keys Enter ;;
        *) e2e_text "$answer"; e2e_keys Enter ;;
    esac
    summary_shown
done

# The summary shows the typed texts, each after its label.
check_summary_texts() {
    local row label value line
    local rows=(
        "12|Chat [E]ntrance Message: |The SysOp is here."
        "20|[T]opic: |What's another word for Thesaurus?"
        "22|A[u]to Command Line: |/LOCAL"
    )
    for line in "${rows[@]}"; do
        IFS='|' read -r row label value <<<"$line"
        screens_check_row "$row" "$label$value" \
            "$(screens_menu_colours "$label" "$1")$(screens_repeat b ${#value})" ""
    done
    screens_row 16 | grep -q "^Macro \[K\]eys: 1 of the 9 Custom Macros are used\. *\$" ||
        e2e_fail "the summary does not count one macro: $(screens_row 16)"
}
check_summary_texts b

# The line colours 2, 3, 4, 5 (the chat colours left at their defaults).
e2e_keys c
screens_check "$SCREENS_GOLDEN/config_colours_lines.screen" date gauge rules title
for answer in 2 3 4 5; do
    e2e_text "$answer"
    e2e_keys Enter
done
e2e_wait_for_text "[Chat Colors] Local Text Color [15]:"
screens_check "$SCREENS_GOLDEN/config_colours_chat.screen" date gauge rules title
e2e_keys Enter
e2e_wait_for_text "[Chat Colors] Remote Text Color [11]:"
e2e_keys Enter
summary_shown

# The whole frame is drawn again in the new colours: every rule, the header's
# punctuation (mix colour 1), the menu bar's hot keys.
new_rule='^234[45]{74}432$'
for row in 2 4 6 9 11 13 15 17 19 21 23; do
    e2e_wait_until screens_seen_matches "$row" foreground "$new_rule"
done
e2e_wait_until screens_seen_matches 1 foreground '^.{70}4.{8}4$'
e2e_wait_until screens_seen_matches 3 foreground '^737'
check_summary_texts 3

e2e_keys s
e2e_wait_for_text "[Q]uit BVC"
saved=$(printf '%s\r\n' "F2:Let's change the subject to..." "TS:What's another word for Thesaurus?" \
    "CL:/LOCAL" "SY:The SysOp is here." C1:2 C2:3 C3:4 C4:5 | od -c)
[ "$(od -c <"$E2E_DIR/work/BRIVELLE.CFG")" = "$saved" ] ||
    e2e_fail "BRIVELLE.CFG holds: $(od -c <"$E2E_DIR/work/BRIVELLE.CFG")"
e2e_keys q
e2e_expect_end "exit 0"

# The next run reads back what was saved.
e2e_tmux kill-session -t e2e
e2e_start -- "$E2E_BVCONFIG"
e2e_wait_for_text "[Q]uit BVC"
e2e_wait_until screens_seen_matches 2 foreground "$new_rule"
e2e_keys c
summary_shown
check_summary_texts 3
e2e_keys Escape
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
