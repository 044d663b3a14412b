# Esc and a menu key that arrive in one write (over SSH, in a paste, from a fast
# typist) are two keys: each pair acts twice, Esc leaving the screen or backing
# out of the prompt and the key acting on the screen Esc returned to.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_keys_together

MAIN="[Q]uit BVC"
CONFIG="[R]eturn without Saving"
EDITOR="[F]ake AutoMessage Generator"
GENERATOR="[B]oth Names"
VIEWER="[O]ther Misc Text/Ascii Files"

# At the screen that shows READY, KEYS in one tmux command (one write to the
# pane), then the screen that must show WANTED; R back to the main menu.
together() {
    local name=$1 ready=$2 wanted=$3
    shift 3
    e2e_wait_for_text "$ready"
    e2e_keys "$@"
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until e2e_screen_has "$wanted"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "$name: $* did not lead to \"$wanted\""
        sleep 0.05
    done
}

back_to_main() {
    e2e_keys r
    e2e_wait_for_text "$MAIN"
}

# The sample door, its posts dated before today so no listing prunes them.
mkdir "$E2E_DIR/door"
cp -R "$E2E_SOURCE_DIR/demo/." "$E2E_DIR/door/"
"$E2E_SOURCE_DIR/scripts/redate-posts" "$E2E_DIR/door/BRIVELLE.DAT"
screens_start "$E2E_DIR/door"
before=$(screens_door_bytes)

e2e_keys c
together "configuration, Esc A" "$CONFIG" "$EDITOR" Escape a
back_to_main
e2e_keys c
together "configuration, Esc V" "$CONFIG" "$VIEWER" Escape v
back_to_main
e2e_keys a
together "automessage editor, Esc C" "$EDITOR" "$CONFIG" Escape c
back_to_main
e2e_keys a
together "automessage editor, Esc V" "$EDITOR" "$VIEWER" Escape V
back_to_main
e2e_keys v
together "viewer menu, Esc A" "$VIEWER" "$EDITOR" Escape a
back_to_main
e2e_keys v
together "viewer menu, Esc C" "$VIEWER" "$CONFIG" Escape C
back_to_main
e2e_keys a
e2e_wait_for_text "$EDITOR"
e2e_keys f
together "generator, Esc D" "$GENERATOR" "Delete AutoMessage Number" Escape d
# Esc backs out of the Delete prompt too, and the listing's A opens Add.
together "delete prompt, Esc A" "Delete AutoMessage Number" "Name [UNKNOWN]:" Escape a
together "add's name prompt, Esc E" "Name [UNKNOWN]:" "Edit AutoMessage Number" Escape e
together "edit's number prompt, Esc R" "Edit AutoMessage Number" "$MAIN" Escape r

# Prompts of the configuration editors: the typed answer is dropped, the
# setting kept, and the key opens the next editor.
e2e_keys c
e2e_wait_for_text "$CONFIG"
topic=$(screens_row 20)
access=$(screens_row 5)
e2e_keys t
e2e_wait_for_text "Topic Sentence:"
e2e_text "xy"
e2e_wait_for_text "Topic Sentence: xy"
together "topic prompt, Esc C" "Topic Sentence: xy" "[Line Colors] Color of Endpoints" Escape c
together "colour prompt, Esc A" "[Line Colors] Color of Endpoints" "Minimum Access Level to Post" Escape a
together "access level prompt, Esc R" "Minimum Access Level to Post" "$MAIN" Escape r
e2e_keys c
e2e_wait_for_text "$CONFIG"
[ "$(screens_row 20)" = "$topic" ] || e2e_fail "the topic changed: $(screens_row 20)"
[ "$(screens_row 5)" = "$access" ] || e2e_fail "the access level changed: $(screens_row 5)"
back_to_main

# Nothing was saved on the way.
[ "$(screens_door_bytes)" = "$before" ] || e2e_fail "a door file changed"

# A keypad key and the arrow keys still read as one key each at a prompt.
e2e_keys c
e2e_wait_for_text "$CONFIG"
e2e_keys a
e2e_wait_for_text "Minimum Access Level to Post"
e2e_keys KP4 Up Left KP2 Down Enter
e2e_wait_for_text "$CONFIG"
e2e_wait_for_text "Minimum [A]ccess Level to Post: 42"
