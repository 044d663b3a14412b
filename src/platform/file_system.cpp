#include "platform/file_system.h"
#include "platform/file_system_testing.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

std::string MountTable = "/proc/self/mountinfo";

// The mount table writes a space, tab, line end or backslash of a path as \ and three octal digits.
std::string Unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                text += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool HasOption(const std::string& options, const std::string& option) {
    std::istringstream in(options);
    for (std::string item; std::getline(in, item, ',');)
        if (item == option) return true;
    return false;
}

struct KnownType {
    const char* Type;
    const char* Name;
    LockReach Locks;
};

// Network file systems whose server holds the record locks of every client,
// and FUSE clients of network storage that leave locks to the local kernel.
const KnownType KnownTypes[] = {
    {"nfs", "NFS", LockReach::Server},           {"nfs4", "NFS", LockReach::Server},
    {"cifs", "SMB", LockReach::Server},          {"smb3", "SMB", LockReach::Server},
    {"ceph", "CephFS", LockReach::Server},       {"fuse.ceph-fuse", "CephFS", LockReach::Server},
    {"fuse.glusterfs", "GlusterFS", LockReach::Server}, {"glusterfs", "GlusterFS", LockReach::Server},
    {"gfs2", "GFS2", LockReach::Server},         {"ocfs2", "OCFS2", LockReach::Server},
    {"lustre", "Lustre", LockReach::Server},     {"gpfs", "GPFS", LockReach::Server},
    {"fuse.sshfs", "sshfs", LockReach::Client},  {"fuse.s3fs", "s3fs", LockReach::Client},
    {"fuse.rclone", "rclone", LockReach::Client}, {"fuse.gcsfuse", "gcsfuse", LockReach::Client},
    {"fuse.curlftpfs", "curlftpfs", LockReach::Client},
    // Reached over a network, with locks whose reach we do not know.
    {"9p", "9p", LockReach::Unknown},            {"afs", "AFS", LockReach::Unknown},
    {"davfs", "davfs", LockReach::Unknown},      {"coda", "Coda", LockReach::Unknown},
};

void AddNeeds(FileSystem& fs) {
    if (fs.Name == "GlusterFS") {
        fs.Needs = {"client options --entry-timeout=0 --attribute-timeout=0 --negative-timeout=0 --fopen-keep-cache=off",
                    "volume options performance.stat-prefetch off, performance.quick-read off, "
                    "performance.open-behind off"};
    } else if (fs.Name == "NFS" && fs.Locks == LockReach::Server) {
        fs.Needs = {"locks through the server: no nolock, local_lock=none"};
    }
}

// Without the mount table: the kind statfs tells.
FileSystem ClassifyMagic(long magic) {
    FileSystem fs;
    switch (static_cast<unsigned long>(magic)) {
        case 0x65735546: fs.Type = "fuse"; fs.Locks = LockReach::Unknown; break;
        case 0x6969: fs.Type = "nfs"; fs.Locks = LockReach::Server; fs.Network = true; break;
        case 0xFE534D42:
        case 0xFF534D42: fs.Type = "cifs"; fs.Locks = LockReach::Server; fs.Network = true; break;
        default: fs.Type = "unknown"; break;
    }
    fs.Name = fs.Type;
    return fs;
}

bool Within(const std::string& path, const std::string& mount_point) {
    if (mount_point == "/") return true;
    return path.compare(0, mount_point.size(), mount_point) == 0 &&
           (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

}  // namespace

void SetMountTableForTests(const std::string& path) { MountTable = path.empty() ? "/proc/self/mountinfo" : path; }

bool ParseMountLine(const std::string& line, MountEntry& entry) {
    // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
    // Split by hand: a string stream a line cost a command more than all its own work.
    std::vector<std::string_view> fields;
    for (size_t at = 0; at < line.size();) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        fields.push_back(std::string_view(line).substr(at, end - at));
        at = end;
    }
    size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (dash + 2 >= fields.size()) return false;
    const std::string_view device = fields[2];
    const char* end = device.data() + device.size();
    unsigned major = 0, minor = 0;
    std::from_chars_result first = std::from_chars(device.data(), end, major);
    if (first.ec != std::errc{} || first.ptr == end || *first.ptr != ':') return false;
    if (std::from_chars(first.ptr + 1, end, minor).ec != std::errc{}) return false;
    entry.Major = major;
    entry.Minor = minor;
    entry.MountPoint = Unescaped(fields[4]);
    entry.Type = Unescaped(fields[dash + 1]);
    entry.Source = Unescaped(fields[dash + 2]);
    entry.Options = dash + 3 < fields.size() ? Unescaped(fields[dash + 3]) : "";
    return true;
}

FileSystem ClassifyMount(const MountEntry& entry) {
    FileSystem fs;
    fs.Type = entry.Type;
    fs.Source = entry.Source;
    fs.MountPoint = entry.MountPoint;
    fs.Options = entry.Options;
    fs.Name = entry.Type.rfind("fuse.", 0) == 0 ? entry.Type.substr(5) : entry.Type;
    bool known = false;
    for (const KnownType& type : KnownTypes) {
        if (entry.Type != type.Type) continue;
        fs.Name = type.Name;
        fs.Locks = type.Locks;
        fs.Network = true;
        known = true;
    }
    // A FUSE file system of another kind may keep its files anywhere; fuseblk
    // is one on a local block device (NTFS, exFAT).
    if (!known && (entry.Type == "fuse" || entry.Type.rfind("fuse.", 0) == 0)) fs.Locks = LockReach::Unknown;
    // Mounted so that the kernel keeps the locks on this machine.
    if (fs.Name == "NFS" && (HasOption(entry.Options, "local_lock=all") || HasOption(entry.Options, "local_lock=posix") ||
                             HasOption(entry.Options, "nolock")))
        fs.Locks = LockReach::Client;
    if (fs.Name == "SMB" && HasOption(entry.Options, "nobrl")) fs.Locks = LockReach::Client;
    AddNeeds(fs);
    return fs;
}

int DescribeFileSystem(const std::string& path, FileSystem& found) {
    found = FileSystem{};
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return errno;
    char resolved[PATH_MAX];
    const std::string real = realpath(path.c_str(), resolved) ? resolved : path;
    std::ifstream table(MountTable);
    // The mount of the path's device; where several are (bind mounts), or none
    // is (a btrfs subvolume has a device of its own), the deepest one holding the path.
    MountEntry best;
    int best_rank = -1;
    for (std::string line; std::getline(table, line);) {
        MountEntry entry;
        if (!ParseMountLine(line, entry) || !Within(real, entry.MountPoint)) continue;
        bool same_device = entry.Major == major(info.st_dev) && entry.Minor == minor(info.st_dev);
        int rank = (same_device ? 1 << 20 : 0) + static_cast<int>(entry.MountPoint.size());
        if (rank >= best_rank) {
            best = entry;
            best_rank = rank;
        }
    }
    if (best_rank >= 0) {
        found = ClassifyMount(best);
        return 0;
    }
    struct statfs fs {};
    found = statfs(path.c_str(), &fs) == 0 ? ClassifyMagic(fs.f_type) : ClassifyMagic(0);
    return 0;
}
