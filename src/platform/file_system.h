// What a path is on: its file system as the mount table names it, and whether
// the record locks taken there reach the other machines that mount it.
#pragma once
#include <string>
#include <vector>

enum class LockReach {
    Machine,   // a local disk: every program that can reach the file is on this machine
    Server,    // a network file system whose server holds the locks of all its clients
    Client,    // a network file system whose locks stay with each client
    Unknown,   // a FUSE file system of a kind we do not know
};

// A setting in force that loses other machines' changes, and what mends it.
struct SharingFault {
    std::string Setting;  // "attribute-timeout=1 (the default)", "nolock", "performance.stat-prefetch on"
    std::string Fix;      // "mount with attribute-timeout=0"
};

struct FileSystem {
    std::string Type;        // as the mount table has it: "ext4", "nfs4", "fuse.glusterfs", "fuse.sshfs"
    std::string Name;        // for people: "GlusterFS", "NFS", "sshfs", or Type
    std::string Source;      // "127.0.0.2:door", "/dev/sda1"
    std::string MountPoint;
    std::string Options;     // the file system's own options in the mount table
    LockReach Locks = LockReach::Machine;
    bool Network = false;
    // Changes are refused while any is in force (a client's caches, local locks).
    std::vector<SharingFault> Faults;
    // What the judgement was made of, or why it could not be made, for check.
    std::vector<std::string> Notes;
};

// Whether a change made here may be lost to, or lose, another machine's.
bool LosesUpdates(const FileSystem& fs);

// Describes the file system holding `path` (which must exist): 0, or the errno
// of its stat. The mounts are read from `mount_table` (the process's own, or a
// test's); without a readable one, statfs alone tells the kind.
int DescribeFileSystem(const std::string& path, FileSystem& found, const std::string& mount_table);

// One line of /proc/self/mountinfo taken apart; false for a line not of its form.
struct MountEntry {
    unsigned Major = 0, Minor = 0;
    std::string MountPoint, Type, Source, Options;
};
bool ParseMountLine(const std::string& line, MountEntry& entry);
// The kind, name, lock reach, and what its mount options show, of a mounted file system.
FileSystem ClassifyMount(const MountEntry& entry);

// What a GlusterFS client shows of itself in its mount's .meta: the command
// line it was started with (.meta/cmdline, JSON) and the type of each layer of
// its active graph ("performance/md-cache"). The faults of a client started so.
std::vector<SharingFault> GlusterFaults(const std::string& command_line, const std::vector<std::string>& layer_types,
                                        const std::string& volume);
// The text of .meta/cmdline's "Cmdlinestr"; false when it holds none.
bool GlusterCommandLine(const std::string& meta_cmdline, std::string& command_line);
