# The e2e probe (e2e_probe.cpp) in a pane: it logs every key it reads to
# $E2E_DIR/keys and shows "Keys read: N", so each key can be waited for.
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

PROBE_KEYS=0

probe_start() {
    e2e_start "$@" -- "$E2E_PROBE" "$E2E_DIR"
    rm -f "$E2E_DIR/keys"
    PROBE_KEYS=0
    e2e_wait_for_pattern "Keys read: 0( |\$)"
}

probe_keys_logged() { [ "$(wc -l <"$E2E_DIR/keys" 2>/dev/null || echo 0)" -ge "$1" ]; }

# Sends one key (a tmux key name, or -l TEXT) and waits until the probe has read it.
probe_key() {
    e2e_keys "$@"
    PROBE_KEYS=$((PROBE_KEYS + 1))
    e2e_wait_until probe_keys_logged $PROBE_KEYS
    e2e_wait_for_pattern "Keys read: $PROBE_KEYS( |\$)"
}

probe_last_key() { tail -n 1 "$E2E_DIR/keys"; }

# Has the probe dump its model and compares it with the pane, cell by cell.
# Options go to e2e_screen (--colours 8, --ascii, --rows ...).
probe_check_screen() {
    rm -f "$E2E_DIR/model.screen"
    probe_key m
    e2e_wait_until test -s "$E2E_DIR/model.screen"
    e2e_check_screen "$E2E_DIR/model.screen" "$@"
}
