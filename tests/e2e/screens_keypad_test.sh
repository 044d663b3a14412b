# The keypad of the real terminal, which the program puts in application mode: its
# Enter, digits and operators come as ESC O sequences that tmux-256color does not
# list, and act as Enter and as their characters at a prompt, at a single-key
# question and at the viewer's page end.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_keypad

summary_shown() { e2e_wait_for_text "[R]eturn without Saving"; }
# The viewer's page end: line N on the work area's last row, and nothing below.
page_ends_at() {
    e2e_wait_for_pattern "^Line $1 *\$"
    screens_row 21 | grep -q "^Line $1 *\$" || e2e_fail "the page does not end at line $1: $(screens_row 21)"
}

mkdir "$E2E_DIR/door"
for n in $(seq 40); do printf 'Line %s\r\n' "$n"; done >"$E2E_DIR/door/BRIVELLE.LOG"
screens_start "$E2E_DIR/door"

# Digits and Enter at a number prompt.
e2e_keys c
summary_shown
e2e_keys a
e2e_wait_for_text "Minimum Access Level"
e2e_keys KP2 KP5
e2e_wait_for_pattern "Minimum Access Level.*: 25"
e2e_keys KPEnter
summary_shown
e2e_wait_for_text "Minimum [A]ccess Level to Post: 25"

# Every operator and digit at a text prompt.
e2e_keys t
e2e_wait_for_text "Topic Sentence:"
e2e_keys KP1 'KP+' KP2 'KP-' KP3 'KP*' KP4 'KP/' KP5 'KP.' KP6 KP7 KP8 KP9 KP0
e2e_keys -H 1b 4f 6c 1b 4f 58   # the comma and the equals sign of a VT100 keypad
e2e_wait_for_text "Topic Sentence: 1+2-3*4/5.67890,="
e2e_keys KPEnter
summary_shown
e2e_wait_for_text "[T]opic: 1+2-3*4/5.67890,="

# A question of one key: the keypad digit is the answer.
e2e_keys k
e2e_wait_for_text "Edit Macro Key (1-9) (0=Exit)"
e2e_keys KP3
e2e_wait_for_text "Enter New String for F3:"
e2e_keys KPEnter
e2e_wait_for_text "(1-9) (0=Exit)"
e2e_keys KP0
summary_shown
e2e_keys r
e2e_wait_for_text "[Q]uit BVC"

# The viewer: keypad Enter answers the keyword question and ends a page-end wait,
# and so does a keypad digit.
e2e_keys v
e2e_wait_for_text "[O]ther Misc Text/Ascii Files"
e2e_keys a
e2e_wait_for_text "Keyword Search:"
e2e_keys KPEnter
page_ends_at 17
e2e_check_idle "$E2E_PID"  # waiting for a key
e2e_keys KPEnter
page_ends_at 33
e2e_keys KP7
e2e_wait_for_pattern "^Line 40 *\$"
