#!/bin/bash
# One door directory shared by two machines over GlusterFS (tests/cluster/cluster_lib.sh
# makes them on this one): bvconfig's commands and door nodes through both
# mounts at once, and a console through one, over many rounds. One mount is the
# manual's fstab line (docs/glusterfs.fstab) through Debian's mount helper, the
# other glusterfs started with the same options by hand. Every change a
# command or node made must be in the files, once, with CR LF, the files' mode,
# owner and inode unchanged. The door node of the ordinary kind (no fresh read
# after its lock) and the one that only rechecks the path are measured, not
# required: what they lose is their own client's cache. A third client with
# glusterfs's default options must be refused every change, and named by check.
#
#   tests/cluster/cluster_test.sh BUILD_DIR      (as root; .ci/run runs it)
#
# BV_CLUSTER_ROUNDS sets the rounds of each kind (default 40). Where the machine
# cannot run it (not root, no /dev/fuse, no network namespaces) it says so and
# is skipped; everything it started is stopped by process id, whatever the outcome.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/cluster_lib.sh"
build=$(cd "${1:?usage: cluster_test.sh BUILD_DIR}" && pwd)
bv=$build/bvconfig
node=$build/tests/door_node/door_node
rounds=${BV_CLUSTER_ROUNDS:-40}
for program in "$bv" "$node"; do
    [ -x "$program" ] || { cluster_note "missing $program: build first (make test)"; exit 1; }
done

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); cluster_note "FAILED: $*"; }

if ! cluster_can_run; then
    cluster_note "SKIPPED: this machine cannot run it: $CLUSTER_CANNOT"
    echo "cluster: 0 passed, 0 failed, 1 skipped"
    exit 0
fi
command -v tmux >/dev/null || { cluster_note "no tmux: run scripts/install-deps"; exit 1; }

work=$(mktemp -d /tmp/bv-cluster.XXXXXX)
mkdir -p "$work/out"
tmux_socket=$work/tmux.socket
tmux_pid=""
running=()
names=()

finish() {
    local pid
    for pid in "${running[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${running[@]}"; do wait "$pid" 2>/dev/null; done
    if [ -n "$tmux_pid" ]; then kill "$tmux_pid" 2>/dev/null; fi
    cluster_down
    if grep -q " $work/" /proc/self/mountinfo; then
        cluster_note "a mount under $work is left; not removed"
    elif [ "$failed" = 0 ]; then
        rm -rf "$work"
    else
        cluster_note "kept $work for a look"
    fi
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

started=$(date +%s)
cluster_up "$work/cluster" || { fail "the cluster did not come up (logs in $work/cluster/log)"; exit 1; }
a=$work/cluster/a
b=$work/cluster/b
cluster_note "glusterd on $CLUSTER_ADDRESS in namespace $CLUSTER_NS; mounts $a and $b ($(($(date +%s) - started)) s)"

# start NAME COMMAND...: runs in the background, bounded; its output in $work/out/NAME.
start() {
    local name=$1
    shift
    if declare -F "$1" >/dev/null; then
        ("$@") >"$work/out/$name" 2>&1 &  # a function of this script, bounded by its own waits
    else
        timeout -k 5 60 "$@" >"$work/out/$name" 2>&1 &
    fi
    running+=($!)
    names+=("$name")
}

# Waits for the round's commands; false when one failed (reported with `fail` when $1 is "strict").
wait_round() {
    local i status all=0
    for i in "${!running[@]}"; do
        wait "${running[i]}"
        status=$?
        if [ "$status" -ne 0 ]; then
            all=1
            [ "$1" = strict ] && fail "round $round: ${names[i]} exited $status: $(head -c 300 "$work/out/${names[i]}")"
        fi
    done
    running=()
    names=()
    return $all
}

today=$(date +%m-%d-%Y)
now() { date +%s.%N; }
# seconds since $1, to the hundredth; `within LOW HIGH SECONDS` compares.
since() { awk -v t0="$1" -v t1="$(now)" 'BEGIN { printf "%.2f", t1 - t0 }'; }
within() { awk -v low="$1" -v high="$2" -v x="$3" 'BEGIN { exit !(x > low && x < high) }'; }
crlf_only() { [ "$(grep -c $'\r$' "$1")" = "$(wc -l <"$1")" ] && [ -z "$(tail -c 2 "$1" | tr -d '\r\n')" ]; }
lines_of() { tr -d '\r' <"$1"; }
# How many of the lines given after the file are missing from it, or there more than once.
missing_lines() {
    local file=$1 line lost=0 count
    shift
    for line in "$@"; do
        count=$(lines_of "$file" | grep -cxF -- "$line")
        [ "$count" = 1 ] || lost=$((lost + 1))
    done
    echo "$lost"
}

# The console in a tmux of its own, through mount A, for the whole of the mixed rounds.
cat >"$work/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -g remain-on-exit on
CONF
console() { tmux -S "$tmux_socket" -f "$work/tmux.conf" "$@"; }
console_shows() { console capture-pane -p -t door | grep -qF -- "$1"; }
console_wait() { cluster_wait_until 20 console_shows "$1"; }
# S of the configuration screen with a new topic: false, with the screen kept, when it did not go through.
console_save() {
    console send-keys -t door c && console_wait "[R]eturn without Saving" &&
        console send-keys -t door t && console_wait "Topic Sentence:" &&
        console send-keys -t door -l "$1" && console send-keys -t door Enter && console_wait "[R]eturn without Saving" &&
        console send-keys -t door s && cluster_wait_until 20 bash -c "! tmux -S '$tmux_socket' capture-pane -p -t door | grep -qF '[R]eturn without Saving'" &&
        ! console_shows "Cannot" && return 0
    console capture-pane -p -t door
    return 1
}

# The door files as the door's sysop left them: another owner, mode 0640.
: >"$a/BRIVELLE.DAT"
: >"$a/BRIVELLE.CFG"
chown 1234:1235 "$a/BRIVELLE.DAT" "$a/BRIVELLE.CFG"
chmod 0640 "$a/BRIVELLE.DAT" "$a/BRIVELLE.CFG"
looks_dat=$(stat -c '%a %u %g %i' "$a/BRIVELLE.DAT")
looks_cfg=$(stat -c '%a %u %g %i' "$a/BRIVELLE.CFG")

console new-session -d -s door -x 80 -y 25 "cd '$a' && TERM=tmux-256color LANG=C.UTF-8 '$bv'; echo \$? >'$work/console.status'"
tmux_pid=$(console display-message -p -t door '#{pid}')
console_wait "[Q]uit BVC" || fail "the console did not start"

# One round: 7 posts and 6 settings from both sides at once. $1 is the kind of
# the door node through B; with "console" the console through A saves a topic too.
round_of() {
    local kind=$1 with_console=$2
    : >"$a/BRIVELLE.DAT"
    start post-a1 "$bv" -d "$a" automsg post --name A1 "r$round from A1"
    start post-a2 "$bv" -d "$a" automsg post --name A2 "r$round from A2"
    start set-a1 "$bv" -d "$a" config set F1 "A$round"
    start set-a2 "$bv" -d "$a" config set MS $((600 + round))
    start post-b1 "$bv" -d "$b" automsg post --name B1 "r$round from B1"
    start post-b2 "$bv" -d "$b" automsg post --name B2 "r$round from B2"
    start set-b1 "$bv" -d "$b" config set F2 "B$round"
    start set-b2 "$bv" -d "$b" config set AC "$round"
    start node-posts "$node" "--$kind" append "$b/BRIVELLE.DAT" 3 NODE
    start node-sets "$node" "--$kind" set "$b/BRIVELLE.CFG" SY: "N$round-" 3
    if [ "$with_console" = console ]; then start console console_save "Round $round"; fi
}

expected_posts=()
expected_settings=()
expect_round() {
    expected_posts=("A1~$today~r$round from A1" "A2~$today~r$round from A2" "B1~$today~r$round from B1"
        "B2~$today~r$round from B2" "NODE~$today~NODE 1" "NODE~$today~NODE 2" "NODE~$today~NODE 3")
    expected_settings=("F1:A$round" "MS:$((600 + round))" "F2:B$round" "AC:$round" "SY:N$round-3")
}

# Checks a round whose writers must all be kept; $1 "looks" checks mode, owner and inode too.
check_round() {
    local lost_posts lost_settings
    expect_round
    [ "$with_console" = console ] && expected_settings+=("TS:Round $round")
    lost_posts=$(missing_lines "$a/BRIVELLE.DAT" "${expected_posts[@]}")
    lost_settings=$(missing_lines "$a/BRIVELLE.CFG" "${expected_settings[@]}")
    local ok=1
    if [ "$lost_posts" != 0 ] || [ "$(lines_of "$a/BRIVELLE.DAT" | wc -l)" != 7 ]; then
        fail "round $round ($kind): $lost_posts of 7 posts lost or doubled: $(lines_of "$a/BRIVELLE.DAT" | tr '\n' '|')"
        ok=0
    fi
    if [ "$lost_settings" != 0 ] || [ -n "$(lines_of "$a/BRIVELLE.CFG" | cut -d: -f1 | sort | uniq -d)" ]; then
        fail "round $round ($kind): $lost_settings settings lost or doubled: $(lines_of "$a/BRIVELLE.CFG" | tr '\n' '|')"
        ok=0
    fi
    if ! crlf_only "$a/BRIVELLE.DAT" || ! crlf_only "$a/BRIVELLE.CFG"; then fail "round $round: a line without CR LF"; ok=0; fi
    if [ "$1" = looks ]; then
        [ "$(stat -c '%a %u %g %i' "$a/BRIVELLE.DAT")" = "$looks_dat" ] || { fail "round $round: BRIVELLE.DAT's mode, owner or inode changed"; ok=0; }
        [ "$(stat -c '%a %u %g %i' "$a/BRIVELLE.CFG")" = "$looks_cfg" ] || { fail "round $round: BRIVELLE.CFG's mode, owner or inode changed"; ok=0; }
    fi
    [ "$ok" = 1 ] && pass
}

# Nodes that read through a fresh open after their lock, and the console.
kind=fresh
with_console=console
t0=$(now)
for ((round = 1; round <= rounds; round++)); do
    round_of fresh console
    wait_round strict
    check_round looks
done
cluster_note "$rounds rounds with fresh-reading nodes and the console: $(since "$t0") s"

# Renaming nodes, in rounds of their own (an in-place node and a renaming one
# lose each other's changes on any disk).
kind=rename
with_console=none
for ((round = 1; round <= rounds; round++)); do
    round_of rename none
    wait_round strict
    check_round any
done
cluster_note "$rounds rounds with renaming nodes done"

# Measured: the nodes that read through the descriptor they locked.
for kind in ordinary recheck; do
    lost_posts=0
    lost_settings=0
    for ((round = 1; round <= rounds; round++)); do
        round_of "$kind" none
        wait_round lenient || true
        expect_round
        lost_posts=$((lost_posts + $(missing_lines "$a/BRIVELLE.DAT" "${expected_posts[@]}")))
        lost_settings=$((lost_settings + $(missing_lines "$a/BRIVELLE.CFG" "${expected_settings[@]}")))
    done
    cluster_note "measured: nodes of the $kind kind beside bvconfig lost $lost_posts of $((7 * rounds)) posts and $lost_settings of $((5 * rounds)) settings"
done

# The lock across the machines: held through B past the wait, a change through
# A gives up once at the limit; a holder killed frees it at once.
"$node" hold "$b/BRIVELLE.CFG" 8 >"$work/out/hold" 2>&1 &
holder=$!
running+=("$holder")
cluster_wait_until 10 grep -q locked "$work/out/hold"
t0=$(now)
"$bv" -d "$a" config set MS 700 >"$work/out/held" 2>&1
status=$?
waited=$(since "$t0")
if [ "$status" = 75 ] && within 4.5 7 "$waited"; then pass; else fail "a lock held through B: exit $status after $waited s (75 after 5 s expected)"; fi
cluster_note "a lock held through B: 'config set' through A gave up with exit $status after $waited s"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
running=()

"$node" hold "$b/BRIVELLE.CFG" 60 >"$work/out/hold" 2>&1 &
holder=$!
running+=("$holder")
cluster_wait_until 10 grep -q locked "$work/out/hold"
t0=$(now)
"$bv" -d "$a" config set MS 701 >"$work/out/freed" 2>&1 &
setter=$!
running+=("$setter")
sleep 0.5
kill -9 "$holder"
wait "$holder" 2>/dev/null
wait "$setter"
status=$?
waited=$(since "$t0")
running=()
if [ "$status" = 0 ] && within 0 3 "$waited" && lines_of "$a/BRIVELLE.CFG" | grep -qx "MS:701"; then
    pass
else
    fail "a holder killed through B: 'config set' through A exit $status after $waited s"
fi

# check names the file system, and finds nothing in either client that loses changes.
for side in a b; do
    "$bv" -d "$work/cluster/$side" check >"$work/out/check-$side" 2>&1
    status=$?
    if [ "$status" -le 1 ] && grep -q "on GlusterFS (fuse.glusterfs" "$work/out/check-$side" &&
        grep -q "shows no cache that loses other machines' changes" "$work/out/check-$side" &&
        ! grep -q "changes are refused" "$work/out/check-$side"; then
        pass
    else
        fail "check through $side (exit $status): $(cat "$work/out/check-$side")"
    fi
done
"$bv" -d "$a" check --json >"$work/out/check.json" 2>&1
if grep -q '"name": "GlusterFS"' "$work/out/check.json" && grep -q '"locks": "server"' "$work/out/check.json" &&
    grep -q '"changes_refused": false' "$work/out/check.json"; then
    pass
else
    fail "check --json through A: $(cat "$work/out/check.json")"
fi

# The manual quotes the fstab line this test mounted A with.
fstab_line=$(grep -v '^#' "$CLUSTER_SETUP" | grep .)
if grep -qF -- "$fstab_line" "$here/../../README.md"; then pass; else fail "README.md does not quote: $fstab_line"; fi

# A client with glusterfs's default options: every change through it refused, the files unchanged.
c=$work/cluster/c
cluster_mount "$c" || fail "the client with default options did not come"
sums=$(cat "$a/BRIVELLE.CFG" "$a/BRIVELLE.DAT" | md5sum)
for change in "config set MS 702" "automsg post Lost"; do
    # shellcheck disable=SC2086
    "$bv" -d "$c" $change >"$work/out/refused" 2>&1
    status=$?
    if [ "$status" = 74 ] && grep -q "GlusterFS at $c loses other machines' changes: entry-timeout=1 (the default)" "$work/out/refused" &&
        grep -q "or give --only-this-machine" "$work/out/refused"; then
        pass
    else
        fail "$change through the default client: exit $status: $(cat "$work/out/refused")"
    fi
done
if [ "$(cat "$a/BRIVELLE.CFG" "$a/BRIVELLE.DAT" | md5sum)" = "$sums" ]; then pass; else fail "a refused change changed the files"; fi
"$bv" -d "$c" check >"$work/out/check-c" 2>&1
if grep -q "attribute-timeout=1 (the default) loses other machines' changes: mount with attribute-timeout=0" "$work/out/check-c" &&
    grep -q "fopen-keep-cache" "$work/out/check-c" && grep -q "changes are refused (see --only-this-machine)" "$work/out/check-c"; then
    pass
else
    fail "check through the default client: $(cat "$work/out/check-c")"
fi
if "$bv" -d "$c" --only-this-machine config set MS 703 >"$work/out/forced" 2>&1 &&
    cluster_wait_until 5 bash -c "tr -d '\r' <'$a/BRIVELLE.CFG' | grep -qx MS:703"; then
    pass
else
    fail "--only-this-machine through the default client: $(cat "$work/out/forced")"
fi

# The console saved every round and is still there.
console send-keys -t door q
if cluster_wait_until 20 test -s "$work/console.status" && [ "$(cat "$work/console.status")" = 0 ]; then
    pass
else
    fail "the console did not end with exit 0: $(cat "$work/console.status" 2>/dev/null) $(console capture-pane -p -t door | tail -5)"
fi

# Stopped, the cluster leaves nothing in the system's directories that was not there before.
if [ -n "$tmux_pid" ]; then kill "$tmux_pid" 2>/dev/null; tmux_pid=""; fi
cp "$CLUSTER_BEFORE" "$work/system-paths-before"
cluster_down
left=$(cluster_system_paths | LC_ALL=C comm -13 "$work/system-paths-before" -)
if [ -z "$left" ]; then pass; else fail "left in the system's directories: $(echo "$left" | head -5 | tr '\n' ' ')"; fi

cluster_note "took $(($(date +%s) - started)) s"
echo "cluster: $passed passed, $failed failed"
[ "$failed" = 0 ]
