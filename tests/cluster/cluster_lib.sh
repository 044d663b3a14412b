# Two machines sharing one door directory over GlusterFS, made on this one: a
# glusterd of our own in a network namespace of its own (on 127.0.0.2: glusterd
# refuses 127.0.0.1 for a brick), with its own socket, run and state
# directories, a volume on one brick, mounted twice by two FUSE clients.
# Source it, then:
#
#   cluster_can_run          0, or 1 with the reason in CLUSTER_CANNOT (no root,
#                            no /dev/fuse, no network namespaces, no GlusterFS)
#   cluster_up DIR           DIR/a and DIR/b, the volume mounted twice, set as
#                            docs/glusterfs.fstab says: DIR/a by its fstab line
#                            through Debian's mount helper, DIR/b by glusterfs
#                            itself with CLUSTER_MOUNT_OPTIONS
#   cluster_mount DIR OPTIONS...  one more client at DIR, glusterfs given OPTIONS
#   cluster_down             unmounts and stops only what cluster_up started, by
#                            process id, and removes what glusterd, the brick and
#                            the mount helper wrote in the system's directories
#                            that was not there before; safe to call twice and
#                            from a trap
#
# The manual quotes docs/glusterfs.fstab; the volume options are its
# "gluster volume set" lines, the mount options its fstab line's.

set -u

CLUSTER_NS=""
CLUSTER_DIR=""
CLUSTER_PIDS=()
CLUSTER_MOUNTS=()
CLUSTER_FILES=()
CLUSTER_VOLUME=bvdoor
CLUSTER_ADDRESS=127.0.0.2
CLUSTER_SETUP=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../docs" && pwd)/glusterfs.fstab
# glusterfs's own flags for what the fstab line's options ask, for a client started by hand.
CLUSTER_MOUNT_OPTIONS=${CLUSTER_MOUNT_OPTIONS:---entry-timeout=0 --attribute-timeout=0 --fopen-keep-cache=off}
# Where glusterd, its bricks, its command line and the mount helper write whatever they are told.
CLUSTER_SYSTEM_DIRS=(/var/log/glusterfs /var/lib/glusterd /run/gluster)
CLUSTER_BEFORE=""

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

cluster_gluster() {
    gluster --mode=script --glusterd-sock="$CLUSTER_DIR/run/glusterd.socket" --log-file="$CLUSTER_DIR/log/cli.log" "$@"
}

# "OPTION VALUE" of each "gluster volume set VOLUME OPTION VALUE" of the documented set-up.
cluster_volume_options() { sed -n 's/^#[[:space:]]*gluster volume set [^ ]* \([^ ]*\) \([^ ]*\)$/\1 \2/p' "$CLUSTER_SETUP"; }
# The options field of its fstab line.
cluster_fstab_options() { awk '!/^#/ && NF >= 4 { print $4; exit }' "$CLUSTER_SETUP"; }

# Every path under the system's GlusterFS directories, one a line.
cluster_system_paths() {
    local directory
    for directory in "${CLUSTER_SYSTEM_DIRS[@]}"; do
        [ -e "$directory" ] && find "$directory" -xdev -print
    done | LC_ALL=C sort
}

# The pid of the glusterfs client serving the mount at $1 (the mount helper starts it on its own).
cluster_client_pid() {
    local proc
    for proc in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null <"$proc/cmdline" | tail -1 | grep -qxF -- "$1" &&
            tr '\0' '\n' 2>/dev/null <"$proc/cmdline" | head -1 | grep -q 'glusterfs$' && echo "${proc#/proc/}"
    done | head -1
}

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
    CLUSTER_BEFORE=$CLUSTER_DIR/system-paths-before
    cluster_system_paths >"$CLUSTER_BEFORE"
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
        [ -n "$option" ] || continue
        # shellcheck disable=SC2086
        cluster_gluster volume set "$CLUSTER_VOLUME" $option >/dev/null || return 1
    done <<<"${CLUSTER_VOLUME_OPTIONS-$(cluster_volume_options)}"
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
    # A: the fstab line as the manual gives it, mounted by Debian's mount helper.
    printf '%s:/%s %s glusterfs %s 0 0\n' "$CLUSTER_ADDRESS" "$CLUSTER_VOLUME" "$CLUSTER_DIR/a" \
        "$(cluster_fstab_options)" >"$CLUSTER_DIR/fstab"
    nsenter --net="/run/netns/$CLUSTER_NS" mount -T "$CLUSTER_DIR/fstab" "$CLUSTER_DIR/a" \
        >"$CLUSTER_DIR/log/mount-a.out" 2>&1 || { cluster_note "mount -T of the fstab line failed: $(cat "$CLUSTER_DIR/log/mount-a.out")"; return 1; }
    CLUSTER_MOUNTS+=("$CLUSTER_DIR/a")
    local client
    client=$(cluster_client_pid "$CLUSTER_DIR/a")
    [ -n "$client" ] && CLUSTER_PIDS+=("$client")
    cluster_wait_until 20 cluster_mounted "$CLUSTER_DIR/a" || { cluster_note "mount a did not come"; return 1; }
    # shellcheck disable=SC2086
    cluster_mount "$CLUSTER_DIR/b" $CLUSTER_MOUNT_OPTIONS
}

cluster_mount() {
    local at=$1 name
    shift
    name=$(basename "$at")
    mkdir -p "$at"
    nsenter --net="/run/netns/$CLUSTER_NS" glusterfs -N --volfile-server="$CLUSTER_ADDRESS" \
        --volfile-id="$CLUSTER_VOLUME" "$@" -l "$CLUSTER_DIR/log/client-$name.log" \
        "$at" >"$CLUSTER_DIR/log/client-$name.out" 2>&1 &
    CLUSTER_PIDS+=($!)
    CLUSTER_MOUNTS+=("$at")
    cluster_wait_until 20 cluster_mounted "$at" || { cluster_note "mount $name did not come"; return 1; }
}

# What the run left in the system's directories that was not there before, deepest first.
cluster_remove_system_leftovers() {
    [ -n "$CLUSTER_BEFORE" ] && [ -f "$CLUSTER_BEFORE" ] || return 0
    local path
    cluster_system_paths | LC_ALL=C comm -13 "$CLUSTER_BEFORE" - | LC_ALL=C sort -r | while IFS= read -r path; do
        if [ -d "$path" ] && [ ! -L "$path" ]; then rmdir "$path" 2>/dev/null; else rm -f "$path"; fi
    done
    CLUSTER_BEFORE=""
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
    cluster_remove_system_leftovers
}
