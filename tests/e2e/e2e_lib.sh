# Shared by the end-to-end tests: a program in a tmux pane of its own, keys sent
# to it, the screen read back. Source it, then call e2e_begin NAME.
#
#   e2e_begin NAME                 scratch folder $E2E_DIR, a tmux server of its own,
#                                  both gone at the script's end (its EXIT trap: set no other)
#   e2e_on_end COMMAND...          run COMMAND too at the end, before the server goes
#                                  (a process the test started itself)
#   e2e_stop_process PID           ends a process the test started in the background, and reaps it
#   e2e_start [-x W] [-y H] [VAR=VALUE...] -- PROGRAM ARGS...
#                                  runs PROGRAM in $E2E_DIR/work through e2e_pane_run
#   e2e_start_in_scratch SOURCE_DIR [options as e2e_start]
#                                  the same, in a fresh copy of SOURCE_DIR (a door folder)
#   e2e_keys KEY...                tmux key names (Up, F1, Enter, C-c) or text
#   e2e_text TEXT                  literal text
#   e2e_wait_for_text TEXT         until the screen shows TEXT
#   e2e_wait_for_pattern REGEX     until a row of the screen matches REGEX (grep -E)
#   e2e_wait_until COMMAND...      until COMMAND succeeds
#   e2e_expect_end "exit N"        until the program has ended, and how ("signal N")
#   e2e_capture FILE               the screen with its colours (capture-pane -p -e -N)
#   e2e_check_screen GOLDEN [opts] the pane shows the screen of a golden file
#   e2e_pane NAME                  a tmux format variable of the pane: alternate_on, cursor_flag...
#   e2e_pane_format FORMAT         any tmux format, '#{cursor_x},#{cursor_y}' 
#   e2e_check_terminal_restored    after the end: normal modes, normal screen, cursor shown
#   e2e_check_idle PID             the waiting program takes next to no CPU
#   e2e_fail MESSAGE               fails the test, keeping $E2E_DIR for a look
#
# Waits poll the pane with a bounded timeout ($E2E_TIMEOUT seconds, default 20)
# and never sleep longer than a twentieth of a second at a time.

set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-20}
E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_FAILED=0

e2e_note() { printf '%s: %s\n' "${E2E_NAME:-e2e}" "$*"; }

e2e_begin() {
    E2E_NAME=$1
    unset TMUX  # a test run from inside tmux gets servers of its own all the same
    if ! command -v tmux >/dev/null 2>&1; then
        e2e_note "tmux is not installed (scripts/install-deps installs it); skipped"
        exit 77
    fi
    for tool in "$E2E_PANE_RUN" "$E2E_SCREEN"; do
        [ -x "$tool" ] || { e2e_note "missing $tool: build the e2e targets first"; exit 1; }
    done
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/bv-e2e-$E2E_NAME.XXXXXX")
    E2E_SOCKET="$E2E_DIR/tmux.socket"  # a server of its own, gone with the folder
    mkdir -p "$E2E_DIR/work"
    cat >"$E2E_DIR/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -g history-limit 2000
set -g remain-on-exit on
CONF
    E2E_END_COMMANDS=()
    trap e2e_end EXIT
}

e2e_stop_process() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

e2e_on_end() { E2E_END_COMMANDS+=("$(printf '%q ' "$@")"); }

e2e_end() {
    local command
    for command in "${E2E_END_COMMANDS[@]}"; do eval "$command" >/dev/null 2>&1; done
    tmux -S "$E2E_SOCKET" kill-server >/dev/null 2>&1
    if [ "$E2E_FAILED" = 0 ]; then
        rm -rf "$E2E_DIR"
    else
        e2e_note "kept $E2E_DIR"
    fi
}

e2e_tmux() { tmux -S "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

e2e_fail() {
    E2E_FAILED=1
    e2e_note "FAILED: $*"
    if e2e_tmux has-session -t e2e 2>/dev/null; then
        e2e_note "the screen was:"
        e2e_tmux capture-pane -p -t e2e | sed 's/^/    | /'
    fi
    exit 1
}

# Starts the pane: options -x and -y size it (80x25 by default), VAR=VALUE set
# the program's environment (TERM=tmux-256color and LANG=C.UTF-8 unless given).
e2e_start() {
    local width=80 height=25
    local environment=(TERM=tmux-256color LANG=C.UTF-8 LC_ALL=
        "LSAN_OPTIONS=suppressions=$E2E_LIB_DIR/lsan.supp:print_suppressions=0")
    while [ $# -gt 0 ]; do
        case $1 in
            -x) width=$2; shift 2 ;;
            -y) height=$2; shift 2 ;;
            --) shift; break ;;
            *=*) environment+=("$1"); shift ;;
            *) break ;;
        esac
    done
    rm -f "$E2E_DIR/pid" "$E2E_DIR/status" "$E2E_DIR/stty"
    # A server whose last session was just killed may still be on its way out and
    # drop the new client ("server exited unexpectedly"): then ask again.
    local tries=0
    until e2e_tmux new-session -d -s e2e -x "$width" -y "$height" -c "$E2E_DIR/work" \
        env "${environment[@]}" "$E2E_PANE_RUN" "$E2E_DIR" "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 20 ] || e2e_fail "tmux did not start"
        sleep 0.05
    done
    e2e_wait_until test -s "$E2E_DIR/pid"
    E2E_PID=$(cat "$E2E_DIR/pid")
}

e2e_start_in_scratch() {
    local source=$1
    shift
    cp -R "$source/." "$E2E_DIR/work/"
    e2e_start "$@"
}

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_text() { e2e_tmux send-keys -t e2e -l "$1"; }

e2e_pane() { e2e_tmux display-message -p -t e2e "#{$1}"; }
e2e_pane_format() { e2e_tmux display-message -p -t e2e "$1"; }

e2e_capture() { e2e_tmux capture-pane -p -e -N -t e2e >"$1"; }

# Runs COMMAND until it succeeds, for at most $E2E_TIMEOUT seconds.
e2e_wait_until() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "timed out waiting for: $*"
        sleep 0.05
    done
}

e2e_screen_has() { e2e_tmux capture-pane -p -t e2e | grep -qF -- "$1"; }
e2e_screen_matches() { e2e_tmux capture-pane -p -t e2e | grep -qE -- "$1"; }
e2e_wait_for_text() { e2e_wait_until e2e_screen_has "$1"; }
e2e_wait_for_pattern() { e2e_wait_until e2e_screen_matches "$1"; }

# Waits for the program to end and checks how: "exit N" or "signal N".
e2e_expect_end() {
    e2e_wait_until test -s "$E2E_DIR/status"
    [ "$(cat "$E2E_DIR/status")" = "$1" ] || e2e_fail "the program ended with $(cat "$E2E_DIR/status"), expected $1"
}

# The terminal after the program: back in its normal modes, off the alternate
# screen, the cursor shown.
e2e_check_terminal_restored() {
    e2e_wait_until test -s "$E2E_DIR/stty"
    local modes
    modes=$(tr ' ' '\n' <"$E2E_DIR/stty")
    for mode in echo icanon isig icrnl opost onlcr; do
        grep -qx -- "$mode" <<<"$modes" || e2e_fail "terminal mode $mode not restored: $(cat "$E2E_DIR/stty")"
    done
    [ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "the pane is still on the alternate screen"
    [ "$(e2e_pane cursor_flag)" = 1 ] || e2e_fail "the cursor is still hidden"
    [ "$(e2e_pane keypad_cursor_flag)" = 0 ] || e2e_fail "the cursor keys are still in application mode"
}

# The program uses next to no CPU while it waits: over one second of waiting,
# at most a tenth of a second of CPU (a spinning loop takes all of it).
e2e_check_idle() {
    local pid=$1 before after ticks
    ticks=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat") || e2e_fail "no process $pid"
    sleep 1
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat") || e2e_fail "no process $pid"
    [ $((after - before)) -le $((ticks / 10)) ] ||
        e2e_fail "the waiting program used $((after - before)) of $ticks clock ticks in a second"
}

# Compares the pane with a screen in the golden format, cell by cell, cursor included;
# options go to e2e_screen (--colours 8, --ascii, --rows ...).
e2e_check_screen() {
    local screen=$1
    shift
    local capture="$E2E_DIR/capture.txt" cursor result
    cursor=$(e2e_pane_format '#{cursor_x},#{cursor_y},#{cursor_flag}')
    e2e_capture "$capture"
    if ! result=$("$E2E_SCREEN" compare "$screen" "$capture" --cursor "$cursor" "$@"); then
        printf '%s\n' "$result"
        e2e_fail "the terminal does not show the model ($*)"
    fi
}
