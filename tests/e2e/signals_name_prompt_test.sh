# Signals in the middle of the automessage editor's Name prompt: no post is written.
. "$(dirname "$0")/signals_lib.sh"
e2e_begin signals_name_prompt

in_name_prompt() {
    e2e_keys a
    e2e_wait_for_text "[M]ass Kill"
    e2e_keys a
    e2e_wait_for_text "Name [UNKNOWN]:"
    e2e_text "Half a na"
    e2e_wait_for_text "Name [UNKNOWN]: Half a na"
}
signals_at in_name_prompt
