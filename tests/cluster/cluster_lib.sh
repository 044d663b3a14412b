# Two machines sharing one door directory over GlusterFS, made on this one: a
# glusterd of our own in a network namespace of its own (on 127.0.0.2: glusterd
# refuses 127.0.0.1 for a brick), with its own socket, run and state
# directories, a volume on one brick, mounted twice by two FUSE clients.
# Source it, then:
#
#   cluster_can_run          0, or 1 with the reason in CLUSTER_CANNOT (no root,
#                            no /dev/fuse, no network namespaces, no GlusterFS)
#   cluster_up DIR           DIR/a and DIR/b, the volume mounted twice, with the
#                            volume's and the clients' options the manual asks for
#   cluster_down             unmounts and stops only what cluster_up started, by
#                            process id; safe to call twice and from a trap
#
# CLUSTER_MOUNT_OPTIONS are the client options (the manual's by default).

set -u

CLUSTER_NS=""
CLUSTER_DIR=""
CLUSTER_PIDS=()
CLUSTER_MOUNTS=()
CLUSTER_FILES=()
CLUSTER_VOLUME=bvdoor
CLUSTER_ADDRESS=127.0.0.2
CLUSTER_MOUNT_OPTIONS=${CLUSTER_MOUNT_OPTIONS:---entry-timeout=0 --attribute-timeout=0 --negative-timeout=0 --fopen-keep-cache=off}
CLUSTER_VOLUME_OPTIONS="performance.stat-prefetch off
performance.quick-read off
performance.open-behind off"

cluster_note() { printf 'cluster: %s\n' "$*"; }

cluster_can_run() {
    CLUSTER_CANNOT=""
    if [ "$(id -u)" -ne 0 ]; then CLUSTER_CANNOT="not root: glusterd, FUSE mounts and network namespaces need it"
    elif [ ! -c /dev/fuse ]; then CLUSTER_CANNOT="no /dev/fuse on this machine"
    elif ! command -v ip >/dev/null || ! command -v nsenter >/dev/null; then CLUSTER_CANNOT="no ip or nsenter"
    else
        local probe="bvprobe$$"
        if ! ip netns add "$probe" 2>/dev/null; then CLUSTER_CANNOT="network namespaces cannot be made here"
        else ip netns del "$probe"; fi
    fi
    [ -z "$CLUSTER_CANNOT" ]
}

cluster_gluster() { gluster --mode=script --glusterd-sock="$CLUSTER_DIR/run/glusterd.socket" "$@"; }

# Waits, a twentieth of a second at a time, at most $1 seconds, for a command.
cluster_wait_until() {
    local seconds=$1 tries
    shift
    for ((tries = seconds * 20; tries > 0; tries--)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# A process that has ended (a zombie nobody reaps counts as ended).
cluster_gone() { [ ! -e "/proc/$1" ] || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

cluster_mounted() { grep -q " $1 [^ ]* [^-]*- fuse.glusterfs " /proc/self/mountinfo; }

cluster_up() {
    CLUSTER_DIR=$1
    mkdir -p "$CLUSTER_DIR"/{state,run,log,brick,a,b}
    for command in glusterd glusterfs gluster; do
        command -v $command >/dev/null || { cluster_note "no $command: run scripts/install-deps cluster"; return 1; }
    done
    CLUSTER_NS="bvcluster$$"
    ip netns add "$CLUSTER_NS" || return 1
    ip netns exec "$CLUSTER_NS" ip link set lo up || return 1
    cat >"$CLUSTER_DIR/glusterd.vol" <<VOL
volume management
    type mgmt/glusterd
    option working-directory $CLUSTER_DIR/state
    option run-directory $CLUSTER_DIR/run
    option glusterd-sockfile $CLUSTER_DIR/run/glusterd.socket
    option transport-type socket
    option transport.socket.bind-address $CLUSTER_ADDRESS
    option transport.socket.listen-port 24007
    option ping-timeout 0
    option event-threads 1
end-volume
VOL
    # nsenter enters the network namespace alone, so the mounts are seen by
    # every process of this machine (ip netns exec would hide them).
    nsenter --net="/run/netns/$CLUSTER_NS" glusterd -N -f "$CLUSTER_DIR/glusterd.vol" \
        -p "$CLUSTER_DIR/run/glusterd.pid" -l "$CLUSTER_DIR/log/glusterd.log" >"$CLUSTER_DIR/log/glusterd.out" 2>&1 &
    CLUSTER_PIDS+=($!)
    cluster_wait_until 20 cluster_gluster volume list || { cluster_note "glusterd did not answer"; return 1; }
    cluster_gluster volume create "$CLUSTER_VOLUME" "$CLUSTER_ADDRESS:$CLUSTER_DIR/brick" force >/dev/null || return 1
    local option
    while read -r option; do
        # shellcheck disable=SC2086
        cluster_gluster volume set "$CLUSTER_VOLUME" $option >/dev/null || return 1
    done <<<"$CLUSTER_VOLUME_OPTIONS"
    cluster_gluster volume start "$CLUSTER_VOLUME" >/dev/null || return 1
    local brick_pid socket
    for brick_pid in "$CLUSTER_DIR"/run/vols/"$CLUSTER_VOLUME"/*.pid; do
        [ -s "$brick_pid" ] || continue
        brick_pid=$(cat "$brick_pid")
        CLUSTER_PIDS+=("$brick_pid")
        # The brick's socket lies in the system's run directory whatever glusterd's is.
        socket=$(tr '\0' '\n' <"/proc/$brick_pid/cmdline" | sed -n '/^-S$/{n;p}')
        [ -n "$socket" ] && CLUSTER_FILES+=("$socket")
    done
    local side
    for side in a b; do
        # shellcheck disable=SC2086
        nsenter --net="/run/netns/$CLUSTER_NS" glusterfs -N --volfile-server="$CLUSTER_ADDRESS" \
            --volfile-id="$CLUSTER_VOLUME" $CLUSTER_MOUNT_OPTIONS -l "$CLUSTER_DIR/log/client-$side.log" \
            "$CLUSTER_DIR/$side" >"$CLUSTER_DIR/log/client-$side.out" 2>&1 &
        CLUSTER_PIDS+=($!)
        CLUSTER_MOUNTS+=("$CLUSTER_DIR/$side")
        cluster_wait_until 20 cluster_mounted "$CLUSTER_DIR/$side" || { cluster_note "mount $side did not come"; return 1; }
    done
}

cluster_down() {
    local mount pid
    for mount in "${CLUSTER_MOUNTS[@]}"; do
        if cluster_mounted "$mount"; then umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null; fi
    done
    CLUSTER_MOUNTS=()
    # The clients, the brick and glusterd: each by the id we know it by, last first.
    for ((i = ${#CLUSTER_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${CLUSTER_PIDS[i]}
        kill "$pid" 2>/dev/null
    done
    for pid in "${CLUSTER_PIDS[@]}"; do
        cluster_wait_until 5 cluster_gone "$pid" || kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    CLUSTER_PIDS=()
    [ ${#CLUSTER_FILES[@]} -gt 0 ] && rm -f "${CLUSTER_FILES[@]}"
    CLUSTER_FILES=()
    if [ -n "$CLUSTER_NS" ]; then ip netns del "$CLUSTER_NS" 2>/dev/null; fi
    CLUSTER_NS=""
}
