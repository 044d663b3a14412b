#include "platform/file_system.h"
#include "platform/owned_descriptor.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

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

std::string OptionValue(const std::string& options, const std::string& name) {
    std::istringstream in(options);
    for (std::string item; std::getline(in, item, ',');)
        if (item.rfind(name + "=", 0) == 0) return item.substr(name.size() + 1);
    return "";
}

// NFS and SMB show their lock options in the mount table: said as they are;
// one that keeps the locks on this machine with its fix.
void JudgeMountOptions(FileSystem& fs, const std::string& options) {
    if (fs.Name == "NFS") {
        const std::string version = OptionValue(options, "vers"), local = OptionValue(options, "local_lock");
        std::string shown = version.empty() ? "" : "vers=" + version;
        if (HasOption(options, "nolock")) shown += (shown.empty() ? "" : ",") + std::string("nolock");
        if (!local.empty()) shown += (shown.empty() ? "" : ",") + ("local_lock=" + local);
        if (HasOption(options, "nolock")) {
            fs.Locks = LockReach::Client;
            fs.Faults.push_back({"nolock", "remount without nolock"});
        } else if (local == "all" || local == "posix") {
            fs.Locks = LockReach::Client;
            fs.Faults.push_back({"local_lock=" + local, "remount with local_lock=none (or local_lock=flock)"});
        } else {
            fs.Notes.push_back("the mount table shows " + (shown.empty() ? "no lock option" : shown) +
                               ": the locks bvconfig and the door take go to the server");
        }
    } else if (fs.Name == "SMB" && HasOption(options, "nobrl")) {
        fs.Locks = LockReach::Client;
        fs.Faults.push_back({"nobrl", "remount without nobrl"});
    }
}

// glusterfs's own reading of a yes or no; none for a word of neither.
std::optional<bool> GlusterBoolean(const std::string& text) {
    for (const char* yes : {"1", "on", "yes", "true", "enable"})
        if (text == yes) return true;
    for (const char* no : {"0", "off", "no", "false", "disable"})
        if (text == no) return false;
    return std::nullopt;
}

struct GlusterTimeout {
    const char* Name;
    double Default;
};

// The client's caches of names and attributes: an old size or inode read
// after the lock loses the other machine's change.
const GlusterTimeout GlusterTimeouts[] = {{"entry-timeout", 1}, {"attribute-timeout", 1}, {"negative-timeout", 0}};

// A volume's caching layers that gave old content or names through the other
// client in the two-machine test, and the volume option that takes each out.
struct GlusterLayer {
    const char* Type;
    const char* Option;
};
const GlusterLayer GlusterCachingLayers[] = {{"performance/md-cache", "performance.stat-prefetch"},
                                             {"performance/quick-read", "performance.quick-read"}};

std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// .meta of a GlusterFS mount: what its client was started with and its layers.
void JudgeGlusterClient(FileSystem& fs) {
    const std::string meta = (fs.MountPoint == "/" ? "" : fs.MountPoint) + "/.meta";
    std::ifstream cmdline(meta + "/cmdline");
    std::ostringstream text;
    text << cmdline.rdbuf();
    std::string command_line;
    if (!cmdline || !GlusterCommandLine(text.str(), command_line)) {
        fs.Notes.push_back("cannot read the client's " + meta +
                           "/cmdline: whether its caches lose other machines' changes is not known");
        return;
    }
    std::vector<std::string> layers;
    const std::string graph = meta + "/graphs/active";
    if (OwnedDirectory directory{opendir(graph.c_str())}) {
        while (dirent* entry = readdir(directory.get())) {
            std::ifstream type(graph + "/" + entry->d_name + "/type");
            std::string line;
            if (entry->d_name[0] != '.' && std::getline(type, line)) layers.push_back(line);
        }
    } else {
        fs.Notes.push_back("cannot read the client's " + graph + ": whether the volume's caches are on is not known");
    }
    const size_t colon = fs.Source.find(':');
    std::string volume = colon == std::string::npos ? fs.Source : fs.Source.substr(colon + 1);
    while (!volume.empty() && volume[0] == '/') volume.erase(0, 1);
    fs.Faults = GlusterFaults(command_line, layers, volume.empty() ? "VOLUME" : volume);
    if (fs.Faults.empty())
        fs.Notes.push_back("the client's " + meta + " shows no cache that loses other machines' changes");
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

bool LosesUpdates(const FileSystem& fs) { return fs.Locks == LockReach::Client || !fs.Faults.empty(); }

bool GlusterCommandLine(const std::string& meta_cmdline, std::string& command_line) {
    size_t at = meta_cmdline.find("\"Cmdlinestr\"");
    if (at == std::string::npos) return false;
    at = meta_cmdline.find(':', at);
    if (at == std::string::npos) return false;
    at = meta_cmdline.find('"', at);
    if (at == std::string::npos) return false;
    command_line.clear();
    for (++at; at < meta_cmdline.size(); ++at) {
        char c = meta_cmdline[at];
        if (c == '"') return true;
        if (c == '\\' && at + 1 < meta_cmdline.size()) c = meta_cmdline[++at];
        command_line += c;
    }
    return false;
}

std::vector<SharingFault> GlusterFaults(const std::string& command_line, const std::vector<std::string>& layer_types,
                                        const std::string& volume) {
    std::vector<std::string> words;
    std::istringstream in(command_line);
    for (std::string word; in >> word;) words.push_back(word);
    // The last of an option given twice counts, as glusterfs takes it.
    std::vector<std::string> given(std::size(GlusterTimeouts));
    std::optional<std::string> keep_cache, direct_io;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        for (size_t t = 0; t < std::size(GlusterTimeouts); ++t)
            if (name == std::string("--") + GlusterTimeouts[t].Name)
                given[t] = equals != std::string::npos ? value : i + 1 < words.size() ? words[++i] : "";
        // Both take their value only after '='; alone they mean yes.
        if (name == "--fopen-keep-cache") keep_cache = equals == std::string::npos ? "true" : value;
        if (name == "--direct-io-mode") direct_io = equals == std::string::npos ? "enable" : value;
    }
    std::vector<SharingFault> faults;
    for (size_t t = 0; t < std::size(GlusterTimeouts); ++t) {
        const GlusterTimeout& timeout = GlusterTimeouts[t];
        char* end = nullptr;
        const double seconds = given[t].empty() ? timeout.Default : std::strtod(given[t].c_str(), &end);
        const bool read = given[t].empty() || (end != given[t].c_str() && *end == '\0');
        if (read && seconds == 0) continue;
        const std::string value = given[t].empty() ? NumberText(seconds) + " (the default)" : given[t];
        std::string setting = std::string(timeout.Name) + "=" + value;
        faults.push_back({setting, std::string("mount with ") + timeout.Name + "=0"});
    }
    // The kernel's pages of the file kept from one open to the next: the read
    // after the lock then sees the old content. Direct I/O keeps none.
    const bool direct = direct_io && GlusterBoolean(*direct_io).value_or(false);
    const bool keep = !keep_cache || GlusterBoolean(*keep_cache).value_or(true);
    if (!direct && keep) {
        std::string setting = keep_cache ? "fopen-keep-cache=" + *keep_cache
                                         : "fopen-keep-cache (on by default where the kernel allows it)";
        faults.push_back({setting, "mount with direct-io-mode=enable (glusterfs itself: --fopen-keep-cache=off)"});
    }
    for (const GlusterLayer& layer : GlusterCachingLayers) {
        bool on = false;
        for (const std::string& type : layer_types) on = on || type == layer.Type;
        if (on)
            faults.push_back({std::string(layer.Option) + " on",
                              "gluster volume set " + volume + " " + layer.Option + " off"});
    }
    return faults;
}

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
    JudgeMountOptions(fs, entry.Options);
    return fs;
}

int DescribeFileSystem(const std::string& path, FileSystem& found, const std::string& mount_table) {
    found = FileSystem{};
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return errno;
    char resolved[PATH_MAX];
    const std::string real = realpath(path.c_str(), resolved) ? resolved : path;
    std::ifstream table(mount_table);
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
        if (found.Name == "GlusterFS") JudgeGlusterClient(found);
        return 0;
    }
    struct statfs fs {};
    found = statfs(path.c_str(), &fs) == 0 ? ClassifyMagic(fs.f_type) : ClassifyMagic(0);
    return 0;
}
