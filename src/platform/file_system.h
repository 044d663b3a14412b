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

struct FileSystem {
    std::string Type;        // as the mount table has it: "ext4", "nfs4", "fuse.glusterfs", "fuse.sshfs"
    std::string Name;        // for people: "GlusterFS", "NFS", "sshfs", or Type
    std::string Source;      // "127.0.0.2:door", "/dev/sda1"
    std::string MountPoint;
    std::string Options;     // the file system's own options in the mount table
    LockReach Locks = LockReach::Machine;
    bool Network = false;
    // What sharing it across machines needs that the mount table cannot show
    // (a FUSE client's options, a volume's); empty where nothing is known.
    std::vector<std::string> Needs;
};

// Describes the file system holding `path` (which must exist): 0, or the errno
// of its stat. Without a readable mount table, statfs alone tells the kind.
int DescribeFileSystem(const std::string& path, FileSystem& found);

// One line of /proc/self/mountinfo taken apart; false for a line not of its form.
struct MountEntry {
    unsigned Major = 0, Minor = 0;
    std::string MountPoint, Type, Source, Options;
};
bool ParseMountLine(const std::string& line, MountEntry& entry);
// The kind, name, lock reach and needs of a mounted file system.
FileSystem ClassifyMount(const MountEntry& entry);
