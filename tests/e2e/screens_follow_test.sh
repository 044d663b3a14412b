# A live board in a real terminal: a door node's post shows in the automessage
# editor's listing within two seconds with no key typed, while a prompt that has
# begun keeps its listing; on the configuration screen a script's `config set`
# is named on the status row within two seconds, and S keeps both changes.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_follow

[ -x "${E2E_DOOR_NODE:-}" ] || e2e_fail "no door node (E2E_DOOR_NODE)"
today=$(date +%m-%d-%Y)
mkdir "$E2E_DIR/door"
printf '%s\r\n' "Bob~$today~hello" "Ann~$today~second" >"$E2E_DIR/door/BRIVELLE.DAT"
screens_start "$E2E_DIR/door"
work="$E2E_DIR/work"

# Waits at most two seconds of the real clock for the pane to show TEXT.
within_two_seconds() {
    local text=$1 deadline
    deadline=$(($(date +%s%N) + 2000000000))
    until e2e_screen_has "$text"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || e2e_fail "not shown within 2 s: $text"
        sleep 0.05
    done
}

e2e_keys a
e2e_wait_for_text "[M]ass Kill"
(cd "$work" && "$E2E_DOOR_NODE" append BRIVELLE.DAT 1 Node) || e2e_fail "the door node failed"
within_two_seconds "3┬Posted By: Node on"
within_two_seconds "1 new post"
screens_row 6 | grep -q "└hello" || e2e_fail "the listing lost a post: $(screens_row 6)"

# A prompt in progress keeps the listing it began with.
e2e_keys a
e2e_wait_for_text "Name [UNKNOWN]:"
(cd "$work" && "$E2E_DOOR_NODE" append BRIVELLE.DAT 1 Late) || e2e_fail "the door node failed"
sleep 2.5
e2e_screen_has "Posted By: Late" && e2e_fail "the listing was redrawn under a prompt"
e2e_screen_has "Name [UNKNOWN]:" || e2e_fail "the prompt was disturbed: $(screens_row 3)"
e2e_text "Sysop"
e2e_keys Enter
for prompt in "Enter Month" "Enter Day" "Enter Year"; do
    e2e_wait_for_text "$prompt"
    e2e_keys Enter
done
e2e_wait_for_text "AutoMessage:"
e2e_text "Mine"
e2e_keys Enter
e2e_wait_for_text "5┬Posted By: Sysop on"
screens_row 11 | grep -q "^4┬Posted By: Late on" || e2e_fail "the node's post is not post 4: $(screens_row 11)"

# The configuration screen: a topic typed, then a script's change on disk.
e2e_keys r
e2e_wait_for_text "[Q]uit BVC"
e2e_keys c
e2e_wait_for_text "[R]eturn without Saving"
e2e_keys t
e2e_wait_for_text "Topic Sentence:"
e2e_text "Typed here"
e2e_keys Enter
e2e_wait_for_text "[R]eturn without Saving"
(cd "$work" && "$E2E_BVCONFIG" config set MS 900) || e2e_fail "config set failed"
within_two_seconds "BRIVELLE.CFG changed on disk: MS; S keeps your changes on top, L loads it"
screens_row 18 | grep -q "Limit: 300 seconds" || e2e_fail "the summary changed by itself: $(screens_row 18)"
e2e_keys s
e2e_wait_for_text "[Q]uit BVC"
e2e_wait_for_text "Saved; kept from BRIVELLE.CFG, changed there meanwhile: MS"
cfg=$(tr -d '\r' <"$work/BRIVELLE.CFG")
grep -qx "MS:900" <<<"$cfg" || e2e_fail "the script's change was lost: $cfg"
grep -qx "TS:Typed here" <<<"$cfg" || e2e_fail "the sysop's change was lost: $cfg"

e2e_keys q
e2e_expect_end "exit 0"
