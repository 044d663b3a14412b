# Terminal keys arrive as their DOS codes; keys DOS did not have are dropped.
. "$(dirname "$0")/probe_lib.sh"
e2e_begin keys

expect_key() {
    local want=$1
    shift
    probe_key "$@"
    [ "$(probe_last_key)" = "$want" ] || e2e_fail "key $* gave '$(probe_last_key)', expected '$want'"
}

# Keys that must come to nothing: a marker key sent after them is the next key read.
# (Waiting for the marker alone would be satisfied by the previous test's marker.)
expect_dropped() {
    local lines
    e2e_keys "$@"
    e2e_keys z
    PROBE_KEYS=$((PROBE_KEYS + 1))
    e2e_wait_until probe_keys_logged $PROBE_KEYS
    lines=$(wc -l <"$E2E_DIR/keys")
    [ "$lines" = "$PROBE_KEYS" ] && [ "$(probe_last_key)" = 122 ] ||
        e2e_fail "key $* was not dropped: it gave '$(tail -n 2 "$E2E_DIR/keys" | head -n 1)'"
}

# Bytes sent in one write, as keys arrive bunched over SSH or in a paste (none
# of the probe's own command keys m q e x b t l h s r): the
# keys they must give, in order, separated by commas ("27,97").
expect_keys() {
    local want=$1 got count
    shift
    count=$(($(tr -cd , <<<"$want" | wc -c) + 1))
    e2e_keys "$@"
    PROBE_KEYS=$((PROBE_KEYS + count))
    e2e_wait_until probe_keys_logged $PROBE_KEYS
    e2e_wait_for_pattern "Keys read: $PROBE_KEYS( |\$)"
    got=$(tail -n "$count" "$E2E_DIR/keys" | paste -sd,)
    [ "$got" = "$want" ] || e2e_fail "keys $* gave '$got', expected '$want'"
}

# An Esc is a sequence only when what follows can begin one; otherwise it is Esc
# and the next key, however close they came. A sequence stays one key.
check_keys_together() {
    expect_keys "27,97" -H 1b 61            # Esc a
    expect_keys "27,65" -H 1b 41            # Esc A
    expect_keys "27,122" M-z              # Alt with z: Esc, z
    expect_keys "27,13" -H 1b 0d            # Esc Enter
    expect_keys "27,32" -H 1b 20
    expect_keys "27,130" -H 1b c3 a9        # Esc é
    expect_keys "27,27" -H 1b 1b
    expect_keys "27,91" -H 1b 5b            # Esc [ with nothing after it
    expect_keys "27,79" -H 1b 4f            # Esc O with nothing after it
    expect_keys "97,27,98" -H 61 1b 62
    # Keys by their names, which tmux sends as this terminal's sequences, all in
    # one write.
    expect_keys "0 72,0 80" Up Down
    expect_keys "27,0 72" Escape Up
    expect_keys "0 72,27,97" Up Escape a
    expect_keys "13,27,49" KPEnter Escape 1
    expect_keys "0 59,27,119" F1 Escape w
    expect_keys "0 83,27,100,0 81" DC Escape d NPage
}

check_keys() {
    expect_key "0 72" Up
    expect_key "0 80" Down
    expect_key "0 75" Left
    expect_key "0 77" Right
    expect_key "0 71" Home
    expect_key "0 79" End
    expect_key "0 73" PPage
    expect_key "0 81" NPage
    expect_key "0 82" IC
    expect_key "0 83" DC
    local n
    for n in 1 2 3 4 5 6 7 8 9 10; do expect_key "0 $((58 + n))" "F$n"; done
    expect_key "0 133" F11
    expect_key "0 134" F12
    expect_key 27 Escape
    expect_key 8 BSpace
    expect_key 8 C-h
    expect_key 13 Enter
    expect_key 9 Tab
    expect_key "0 15" BTab
    expect_key 65 A
    expect_key 32 Space
    expect_key 27 Escape
}

# The keypad, which the program puts in application mode: its Enter, digits and
# operators arrive as ESC O sequences, listed by the terminal description or not
# (tmux-256color has none of them, xterm-256color all, screen only some).
check_keypad() {
    expect_key 13 KPEnter
    local digit
    for digit in 0 1 2 3 4 5 6 7 8 9; do expect_key $((48 + digit)) "KP$digit"; done
    expect_key 42 'KP*'
    expect_key 43 'KP+'
    expect_key 45 'KP-'
    expect_key 46 'KP.'
    expect_key 47 'KP/'
    # The ones tmux has no key name for, sent as the terminal sends them.
    expect_key 44 -H 1b 4f 6c   # ESC O l: the comma of a VT100 keypad
    expect_key 61 -H 1b 4f 58   # ESC O X: the equals sign
}

probe_start
check_keys
check_keypad
check_keys_together
# Typed characters of code page 437 come as their byte.
expect_key 130 -l "é"
expect_key 129 -l "ü"
expect_key 219 -l "█"
expect_key 225 -l "ß"
expect_dropped -l "€"
expect_dropped -l "☺"   # the glyph of a control code must not act as Ctrl-A
expect_dropped C-Up
expect_dropped -H 1b 5b 39 39 7e   # an escape sequence nobody knows

# The same keys where the terminal is taken for GNU screen (8 colours).
e2e_tmux kill-session -t e2e
probe_start TERM=screen
check_keys
check_keypad
check_keys_together

e2e_tmux kill-session -t e2e
probe_start TERM=xterm-256color
check_keypad
check_keys_together
